#pragma once
#include "AudioBackend.h"

class QAudioOutput;
class QMediaPlayer;

// AudioBackend over Qt Multimedia (GStreamer on Linux): a QMediaPlayer with its own
// audio output. Remote sources stream over HTTP; local files must come as file URLs.
// Qt 6.4's GStreamer player drops a rate set while no media is loaded (and then takes the
// same rate again for one it already has), so the rate waits for the media; once applied
// it stays for the next sources. It also drops a seek asked for before the media is
// buffered (the resume point of a source that is still loading), so such a seek waits
// for the buffered media, where it takes.
class QtAudioBackend : public AudioBackend {
    Q_OBJECT
public:
    explicit QtAudioBackend(QObject *parent = nullptr);
    ~QtAudioBackend() override;

    void setSource(const QUrl &source) override;
    void play() override;
    void pause() override;
    void seek(std::chrono::milliseconds position) override;
    void setVolume(double volume) override;
    void setPlaybackRate(double rate) override;

private:
    void applyRate();
    void applyPendingSeek();

    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    double m_rate = 1.0;
    // A seek waiting for the media to be buffered; nullopt when none waits.
    std::optional<std::chrono::milliseconds> m_pendingSeek;
    int m_seekTicket = 0;
};
