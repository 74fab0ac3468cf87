/*
 * Wraps a QMediaPlayer and its QAudioOutput, turning Qt's signals into AudioBackend's signals with
 * chrono values. The requested playback rate is kept in m_rate and pushed to the player only when
 * its media status shows loaded media; that check runs both when the rate is set and on every
 * media status change.
 */
#include "QtAudioBackend.h"

#include <QAudioOutput>
#include <QMediaPlayer>

QtAudioBackend::QtAudioBackend(QObject *parent)
    : AudioBackend(parent), m_player(new QMediaPlayer(this)), m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        // Paused and stopped both report false; only PlayingState reports true.
        emit playingChanged(state == QMediaPlayer::PlayingState);
    });
    // Qt reports 0 while it does not know the length yet.
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        emit durationChanged(
            duration > 0 ? std::optional(std::chrono::milliseconds(duration)) : std::nullopt);
    });
    connect(m_player, &QMediaPlayer::positionChanged, this,
        [this](qint64 position) { emit positionChanged(std::chrono::milliseconds(position)); });
    // Each status change retries the stored rate, so a rate set before the source finished loading
    // is applied once it has.
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &QtAudioBackend::applyRate);
    connect(m_player, &QMediaPlayer::errorOccurred, this,
        [this](QMediaPlayer::Error, const QString &message) { emit errorOccurred(message); });
}

QtAudioBackend::~QtAudioBackend()
{
    // Quietly: the owner is going away and no longer listens.
    m_player->disconnect(this);
    m_player->stop();
}

void QtAudioBackend::setSource(const QUrl &source)
{
    m_player->setSource(source);
}

void QtAudioBackend::play()
{
    m_player->play();
}

void QtAudioBackend::pause()
{
    m_player->pause();
}

void QtAudioBackend::seek(std::chrono::milliseconds position)
{
    m_player->setPosition(position.count());
}

void QtAudioBackend::setVolume(double volume)
{
    m_output->setVolume(float(volume));
}

void QtAudioBackend::setPlaybackRate(double rate)
{
    // Stored before applying, so a status change can apply it later if no media is loaded now.
    m_rate = rate;
    applyRate();
}

void QtAudioBackend::applyRate()
{
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    // NoMedia, LoadingMedia, EndOfMedia and InvalidMedia do not count as loaded, so the rate keeps
    // waiting in those states.
    const bool loaded = status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferingMedia
        || status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::StalledMedia;
    // Skips setting a rate the player already has.
    if (loaded && !qFuzzyCompare(m_player->playbackRate(), m_rate))
        m_player->setPlaybackRate(m_rate);
}
