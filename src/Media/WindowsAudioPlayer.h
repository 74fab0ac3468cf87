#pragma once
#include "AudioBackend.h"
#include "AudioPlayerInterface.h"

#include "Library/Clock.h"

#include <memory>

// The audio player over the platform's back end (the name is kept on every platform).
// Passes the back end's events on as its signals and adds a position heartbeat: every
// 100 ms while playing, the last reported position is repeated, so a progress slider
// moves smoothly even when the back end reports positions rarely. The heartbeat runs on
// Clock, so tests move its time by hand.
class WindowsAudioPlayer : public AudioPlayerInterface {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds heartbeat { 100 };

    // Takes the back end over; it is released by dispose() or with this object.
    explicit WindowsAudioPlayer(std::unique_ptr<AudioBackend> backend, QObject *parent = nullptr);
    ~WindowsAudioPlayer() override;

    QCoro::Task<void> setUrl(QUrl source) override;
    QCoro::Task<void> play() override;
    QCoro::Task<void> pause() override;
    QCoro::Task<void> seek(std::chrono::milliseconds position) override;
    QCoro::Task<void> setVolume(double volume) override;
    QCoro::Task<void> setPlaybackRate(double rate) override;
    QCoro::Task<void> dispose() override;

    // For tests: whether the heartbeat runs, and whether the back end was released.
    bool heartbeatRunning() const { return m_heartbeat != nullptr; }
    bool isDisposed() const { return !m_audioPlayer; }

private:
    void setupListeners();
    void startPositionTimer();
    void stopPositionTimer();
    // Plans the next beat; each beat plans the one after it.
    void planBeat();
    // The back end, or AudioPlayerError once disposed.
    AudioBackend &backend(const char *request) const;

    std::unique_ptr<AudioBackend> m_audioPlayer;
    bool m_isPlaying = false;
    std::chrono::milliseconds m_lastPosition { 0 };
    // The next beat; none while the heartbeat is stopped.
    std::unique_ptr<PendingCall> m_heartbeat;
    std::unique_ptr<PendingCall> m_spentBeat;
};
