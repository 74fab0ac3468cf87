#pragma once
#include "Library/BroadcastStream.h"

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

// Audio playback as the podcast player drives it; screens never see the back end. The
// three streams are broadcast streams with asynchronous delivery (BroadcastStream): an
// event reaches the listeners present when it was added, after the adding call returned;
// a late listener sees nothing earlier. Each getter gives a fresh view on the same stream.
//
// Requests take effect in the order they are made, so setUrl followed at once by play
// plays the new source. Everything runs on the GUI thread.
class AudioPlayerInterface : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // True when playback starts, false when it pauses, stops or completes.
    virtual BroadcastStream<bool> playingStream() const = 0;
    // The playback position; repeated every 100 ms while playing.
    virtual BroadcastStream<std::chrono::milliseconds> positionStream() const = 0;
    // The length of the current source once known; nullopt when it is not.
    virtual BroadcastStream<std::optional<std::chrono::milliseconds>> durationStream() const = 0;

    // Makes `source` (a remote URL or a file URL) the current source; does not play it.
    virtual QCoro::Task<void> setUrl(QUrl source) = 0;
    virtual QCoro::Task<void> play() = 0;
    virtual QCoro::Task<void> pause() = 0;
    // The target goes to the back end as it is, also before the start or past the end.
    virtual QCoro::Task<void> seek(std::chrono::milliseconds position) = 0;
    // Callers use 0.0 to 1.0; other values go to the back end as they are.
    virtual QCoro::Task<void> setVolume(double volume) = 0;
    // Stops the heartbeat, ends the three streams (playing, position, duration, in that
    // order) and releases the back end. The player is not used again afterwards.
    virtual QCoro::Task<void> dispose() = 0;

signals:
    // The current source could not be played (a stream that cannot be reached, a file
    // that cannot be decoded).
    void failed(const QString &message);
};
