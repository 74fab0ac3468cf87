#pragma once
#include "AudioBackend.h"

class QAudioOutput;
class QMediaPlayer;

// AudioBackend over Qt Multimedia (GStreamer on Linux): a QMediaPlayer with its own
// audio output. Remote sources stream over HTTP; local files must come as file URLs.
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
    QMediaPlayer *m_player;
    QAudioOutput *m_output;
};
