#pragma once
#include "AudioBackend.h"

class QAudioOutput;
class QMediaPlayer;

// AudioBackend over Qt Multimedia (GStreamer on Linux): a QMediaPlayer with its own
// audio output. Remote sources stream over HTTP; local files must come as file URLs.
// Qt 6.4's GStreamer player drops a rate set while no media is loaded (and then takes the
// same rate again for one it already has), so the rate waits for the media; once applied
// it stays for the next sources.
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

    QMediaPlayer *m_player;
    QAudioOutput *m_output;
    double m_rate = 1.0;
};
