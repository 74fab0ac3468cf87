#pragma once
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

// The platform's audio player as WindowsAudioPlayer needs it: requests that take effect in
// the order they are made, and events for the state (of which only "playing" matters),
// the length of the source and the position. The app's is Qt Multimedia
// (QtAudioBackend); tests put a fake one in its place through AudioPlayerFactory.
class AudioBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual void setSource(const QUrl &source) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void seek(std::chrono::milliseconds position) = 0;
    virtual void setVolume(double volume) = 0;
    virtual void setPlaybackRate(double rate) = 0;

signals:
    void playingChanged(bool playing);
    // nullopt while the length is not known.
    void durationChanged(std::optional<std::chrono::milliseconds> duration);
    void positionChanged(std::chrono::milliseconds position);
    void errorOccurred(const QString &message);
};
