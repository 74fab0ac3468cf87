#pragma once
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QAudioOutput;
class QMediaPlayer;

// The player of one tutorial video, made on its source and prepared at once; it waits
// paused at the start until played. The picture goes to whichever video surface is set
// (the windowed view or the full-screen page), so moving between them never restarts it.
class TutorialPlayer : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the subject screen")
    Q_PROPERTY(QUrl source READ source CONSTANT)
    Q_PROPERTY(bool prepared READ isPrepared NOTIFY preparedChanged)
    Q_PROPERTY(bool playing READ isPlaying NOTIFY playingChanged)
    Q_PROPERTY(bool buffering READ isBuffering NOTIFY bufferingChanged)
    Q_PROPERTY(qreal position READ positionMs NOTIFY positionChanged)
    Q_PROPERTY(qreal duration READ durationMs NOTIFY durationChanged)
    Q_PROPERTY(qreal bufferProgress READ bufferProgress NOTIFY bufferingChanged)
    Q_PROPERTY(qreal aspectRatio READ aspectRatio NOTIFY preparedChanged)
    Q_PROPERTY(bool failed READ hasFailed NOTIFY failedChanged)
public:
    explicit TutorialPlayer(const QUrl &source, QObject *parent = nullptr);
    ~TutorialPlayer() override;

    QUrl source() const { return m_source; }
    bool isPrepared() const { return m_prepared; }
    bool isPlaying() const;
    bool isBuffering() const;
    qint64 position() const;
    qint64 duration() const;
    qreal positionMs() const { return qreal(position()); }
    qreal durationMs() const { return qreal(duration()); }
    qreal bufferProgress() const;
    bool hasFailed() const { return m_failed; }
    // Width over height of the video; 1 while unprepared or of unknown size.
    qreal aspectRatio() const;

    Q_INVOKABLE void play();
    Q_INVOKABLE void pause();
    Q_INVOKABLE void togglePlay();
    // Seeks to `ms`, kept within the video.
    Q_INVOKABLE void seek(qreal ms);
    Q_INVOKABLE void seekBy(qreal ms) { seek(qreal(position()) + ms); }
    void setVolume(qreal volume);
    // 1.0 is normal speed. Kept until the video is prepared: Qt 6.4's GStreamer player
    // drops a rate set before its media is loaded.
    void setPlaybackRate(qreal rate);
    // The rate the back end plays at.
    qreal playbackRate() const;
    // A VideoOutput item or a QVideoSink; nullptr draws nowhere.
    void setVideoSurface(QObject *surface);

signals:
    void preparedChanged();
    void playingChanged();
    void bufferingChanged();
    void positionChanged();
    void durationChanged();
    void failedChanged();
    // A seek was asked for, to `ms` (within the video).
    void seeked(qint64 ms);

private:
    QUrl m_source;
    QMediaPlayer *m_player;
    QAudioOutput *m_audio;
    bool m_prepared = false;
    bool m_failed = false;
    qreal m_rate = 1.0;
};
