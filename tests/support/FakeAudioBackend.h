#pragma once
#include "Media/AudioBackend.h"

#include <QStringList>

// An audio back end that plays nothing: it records every request in order ("setSource
// <url>", "play", "pause", "seek <ms>", "volume <v>", "rate <r>") and reports whatever the test makes
// it report. With `followRequests`, play and pause report the state as a player would.
class FakeAudioBackend : public AudioBackend {
    Q_OBJECT
public:
    using AudioBackend::AudioBackend;

    void setSource(const QUrl &source) override
    {
        this->source = source;
        requests << QStringLiteral("setSource ") + source.toString();
    }
    void play() override
    {
        requests << QStringLiteral("play");
        if (followRequests)
            emit playingChanged(true);
    }
    void pause() override
    {
        requests << QStringLiteral("pause");
        if (followRequests)
            emit playingChanged(false);
    }
    void seek(std::chrono::milliseconds position) override
    {
        requests << QStringLiteral("seek %1").arg(position.count());
    }
    void setVolume(double volume) override
    {
        this->volume = volume;
        requests << QStringLiteral("volume %1").arg(volume);
    }

    void setPlaybackRate(double rate) override
    {
        this->rate = rate;
        requests << QStringLiteral("rate %1").arg(rate);
    }

    QStringList requests;
    QUrl source;
    double volume = -1;
    double rate = 1;
    bool followRequests = true;
};
