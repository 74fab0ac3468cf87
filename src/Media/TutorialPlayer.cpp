#include "TutorialPlayer.h"

#include "Library/Console.h"
#include "Media/MediaSeek.h"

#include <QAudioOutput>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QSize>
#include <QVideoFrame>
#include <QVideoSink>

TutorialPlayer::TutorialPlayer(const QUrl &source, QObject *parent)
    : QObject(parent), m_source(source), m_player(new QMediaPlayer(this)), m_audio(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_audio);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        const bool loaded = status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferedMedia
            || status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::StalledMedia
            || status == QMediaPlayer::EndOfMedia;
        if (loaded && !m_prepared) {
            m_prepared = true;
            // A stopped player draws nothing; paused at the start it shows the first frame.
            if (m_player->playbackState() == QMediaPlayer::StoppedState)
                m_player->pause();
            m_player->setPlaybackRate(m_rate);
            emit preparedChanged();
        }
        emit bufferingChanged();
    });
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, &TutorialPlayer::playingChanged);
    connect(m_player, &QMediaPlayer::positionChanged, this, &TutorialPlayer::positionChanged);
    connect(m_player, &QMediaPlayer::durationChanged, this, &TutorialPlayer::durationChanged);
    connect(m_player, &QMediaPlayer::bufferProgressChanged, this, &TutorialPlayer::bufferingChanged);
    connect(m_player, &QMediaPlayer::metaDataChanged, this, &TutorialPlayer::preparedChanged);
    // Queued: what a failure leads to (the stored copy in its place) may delete this player,
    // and Qt 6.4's GStreamer player still uses its pipeline after it has told of the error.
    connect(
        m_player, &QMediaPlayer::errorOccurred, this,
        [this](QMediaPlayer::Error, const QString &text) {
            // Nothing is shown but the spinner; the line helps whoever looks at the console.
            Console::line(QStringLiteral("Video could not be played: ") + text);
            m_failed = true;
            emit failedChanged();
        },
        Qt::QueuedConnection);
    m_player->setSource(m_source);
}

TutorialPlayer::~TutorialPlayer()
{
    m_player->stop();
    m_player->setVideoOutput(nullptr);
}

bool TutorialPlayer::isPlaying() const
{
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

bool TutorialPlayer::isBuffering() const
{
    const auto status = m_player->mediaStatus();
    return m_prepared && (status == QMediaPlayer::BufferingMedia || status == QMediaPlayer::StalledMedia);
}

qint64 TutorialPlayer::position() const
{
    return m_player->position();
}

qint64 TutorialPlayer::duration() const
{
    return m_player->duration();
}

qreal TutorialPlayer::bufferProgress() const
{
    return m_player->bufferProgress();
}

qreal TutorialPlayer::aspectRatio() const
{
    if (!m_prepared)
        return 1.0;
    const QSize size = m_player->metaData().value(QMediaMetaData::Resolution).toSize();
    if (size.width() <= 0 || size.height() <= 0)
        return 1.0;
    return qreal(size.width()) / qreal(size.height());
}

void TutorialPlayer::play()
{
    m_player->play();
}

void TutorialPlayer::pause()
{
    m_player->pause();
}

void TutorialPlayer::togglePlay()
{
    if (isPlaying())
        pause();
    else
        play();
}

void TutorialPlayer::seek(qreal ms)
{
    const qint64 target = MediaSeek::within(qint64(ms), duration());
    m_player->setPosition(target);
    emit seeked(target);
    // An ended video is stopped, and a stopped player draws nothing; paused, it shows the
    // frame where it now stands.
    if (m_player->playbackState() == QMediaPlayer::StoppedState)
        m_player->pause();
}

void TutorialPlayer::setVolume(qreal volume)
{
    m_audio->setVolume(float(volume));
}

void TutorialPlayer::setPlaybackRate(qreal rate)
{
    m_rate = rate;
    if (m_prepared)
        m_player->setPlaybackRate(rate);
}

qreal TutorialPlayer::playbackRate() const
{
    return m_player->playbackRate();
}

void TutorialPlayer::setVideoSurface(QObject *surface)
{
    // A player that is not playing draws no new frame for a new surface: it gets the one
    // on screen now, so that the picture does not go black.
    const QVideoSink *previous = m_player->videoSink();
    const QVideoFrame shown = previous ? previous->videoFrame() : QVideoFrame();
    m_player->setVideoOutput(surface);
    if (QVideoSink *sink = m_player->videoSink(); sink && shown.isValid() && !isPlaying())
        sink->setVideoFrame(shown);
}
