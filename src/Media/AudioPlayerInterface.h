#pragma once
#include <QCoroTask>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <optional>
#include <stdexcept>

// A request the audio player could not carry out (it has been disposed).
class AudioPlayerError : public std::runtime_error {
public:
    explicit AudioPlayerError(const QString &message) : std::runtime_error(message.toStdString()) { }
};

// Audio playback as the podcast player drives it; screens never see the back end. Its
// events are signals: a screen connects them with Qt::QueuedConnection and itself as the
// context, so that an event reaches it after the call that caused it has returned and
// never once the screen is gone.
//
// Requests take effect in the order they are made, so setUrl followed at once by play
// plays the new source. Everything runs on the GUI thread.
class AudioPlayerInterface : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Makes `source` (a remote URL or a file URL) the current source; does not play it.
    virtual QCoro::Task<void> setUrl(QUrl source) = 0;
    virtual QCoro::Task<void> play() = 0;
    virtual QCoro::Task<void> pause() = 0;
    // The target goes to the back end as it is, also before the start or past the end.
    virtual QCoro::Task<void> seek(std::chrono::milliseconds position) = 0;
    // Callers use 0.0 to 1.0; other values go to the back end as they are.
    virtual QCoro::Task<void> setVolume(double volume) = 0;
    // 1.0 is normal speed; it stays for later sources.
    virtual QCoro::Task<void> setPlaybackRate(double rate) = 0;
    // Stops the heartbeat, releases the back end and signals `ended`. The player is not used
    // again afterwards.
    virtual QCoro::Task<void> dispose() = 0;

signals:
    // True when playback starts, false when it pauses, stops or completes.
    void playingChanged(bool playing);
    // The playback position; repeated every 100 ms while playing.
    void positionChanged(std::chrono::milliseconds position);
    // The length of the current source once known; nullopt when it is not.
    void durationChanged(std::optional<std::chrono::milliseconds> duration);
    // Disposed: no event follows.
    void ended();
    // The current source could not be played (a stream that cannot be reached, a file
    // that cannot be decoded).
    void failed(const QString &message);
};
