#include "QtAudioBackend.h"

#include <QAudioOutput>
#include <QMediaPlayer>

QtAudioBackend::QtAudioBackend(QObject *parent)
    : AudioBackend(parent), m_player(new QMediaPlayer(this)), m_output(new QAudioOutput(this))
{
    m_player->setAudioOutput(m_output);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        emit playingChanged(state == QMediaPlayer::PlayingState);
    });
    // Qt reports 0 while it does not know the length yet.
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        emit durationChanged(
            duration > 0 ? std::optional(std::chrono::milliseconds(duration)) : std::nullopt);
    });
    connect(m_player, &QMediaPlayer::positionChanged, this,
        [this](qint64 position) { emit positionChanged(std::chrono::milliseconds(position)); });
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &QtAudioBackend::applyRate);
    connect(m_player, &QMediaPlayer::mediaStatusChanged, this, &QtAudioBackend::applyPendingSeek);
    // Queued, as the owner may change the source or delete this back end on a failure while
    // Qt 6.4's GStreamer player is still handling the error with its old pipeline.
    connect(
        m_player, &QMediaPlayer::errorOccurred, this,
        [this](QMediaPlayer::Error, const QString &message) { emit errorOccurred(message); },
        Qt::QueuedConnection);
}

QtAudioBackend::~QtAudioBackend()
{
    // Quietly: the owner is going away and no longer listens.
    m_player->disconnect(this);
    m_player->stop();
}

void QtAudioBackend::setSource(const QUrl &source)
{
    // A seek asked for the previous source is no place in this one.
    m_pendingSeek.reset();
    ++m_seekTicket;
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

namespace {

bool isBuffered(QMediaPlayer::MediaStatus status)
{
    return status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::BufferingMedia
        || status == QMediaPlayer::StalledMedia || status == QMediaPlayer::EndOfMedia;
}

} // namespace

void QtAudioBackend::seek(std::chrono::milliseconds position)
{
    ++m_seekTicket;
    if (isBuffered(m_player->mediaStatus())) {
        m_player->setPosition(position.count());
        return;
    }
    m_pendingSeek = position;
}

void QtAudioBackend::applyPendingSeek()
{
    if (!m_pendingSeek || !isBuffered(m_player->mediaStatus()))
        return;
    const std::chrono::milliseconds position = *m_pendingSeek;
    m_pendingSeek.reset();
    // Not in the turn that reported the media buffered, which Qt 6.4 also drops.
    QMetaObject::invokeMethod(
        this,
        [this, position, ticket = m_seekTicket] {
            // A later seek or source wins.
            if (ticket == m_seekTicket)
                m_player->setPosition(position.count());
        },
        Qt::QueuedConnection);
}

void QtAudioBackend::setVolume(double volume)
{
    m_output->setVolume(float(volume));
}

void QtAudioBackend::setPlaybackRate(double rate)
{
    m_rate = rate;
    applyRate();
}

void QtAudioBackend::applyRate()
{
    const QMediaPlayer::MediaStatus status = m_player->mediaStatus();
    const bool loaded = status == QMediaPlayer::LoadedMedia || status == QMediaPlayer::BufferingMedia
        || status == QMediaPlayer::BufferedMedia || status == QMediaPlayer::StalledMedia;
    if (loaded && !qFuzzyCompare(m_player->playbackRate(), m_rate))
        m_player->setPlaybackRate(m_rate);
}
