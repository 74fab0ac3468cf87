#include "WindowsAudioPlayer.h"

#include "Library/Console.h"

WindowsAudioPlayer::WindowsAudioPlayer(std::unique_ptr<AudioBackend> backend, QObject *parent)
    : AudioPlayerInterface(parent), m_audioPlayer(std::move(backend))
{
    setupListeners();
}

WindowsAudioPlayer::~WindowsAudioPlayer() = default;

void WindowsAudioPlayer::setupListeners()
{
    AudioBackend *backend = m_audioPlayer.get();
    connect(backend, &AudioBackend::playingChanged, this, [this](bool playing) {
        // Every state event is passed on, also when nothing changed.
        m_isPlaying = playing;
        emit playingChanged(playing);
        if (playing)
            startPositionTimer();
        else
            stopPositionTimer();
    });
    connect(backend, &AudioBackend::durationChanged, this,
        [this](std::optional<std::chrono::milliseconds> duration) { emit durationChanged(duration); });
    connect(backend, &AudioBackend::positionChanged, this, [this](std::chrono::milliseconds position) {
        m_lastPosition = position;
        emit positionChanged(position);
    });
    connect(backend, &AudioBackend::errorOccurred, this, [this](const QString &message) {
        Console::line(QStringLiteral("Audio player error: ") + message);
        emit failed(message);
    });
}

void WindowsAudioPlayer::startPositionTimer()
{
    // One planned beat at most, replaced by every "playing" event: there is never a
    // second heartbeat.
    stopPositionTimer();
    planBeat();
}

void WindowsAudioPlayer::stopPositionTimer()
{
    m_heartbeat.reset();
    m_spentBeat.reset();
}

void WindowsAudioPlayer::planBeat()
{
    m_heartbeat = Clock::current().after(heartbeat, this, [this] {
        // The call that runs now is kept until the next beat, not deleted under itself.
        m_spentBeat = std::move(m_heartbeat);
        planBeat();
        if (m_isPlaying)
            emit positionChanged(m_lastPosition);
    });
}

AudioBackend &WindowsAudioPlayer::backend(const char *request) const
{
    if (!m_audioPlayer)
        throw AudioPlayerError(QStringLiteral("%1 on a disposed audio player").arg(QLatin1String(request)));
    return *m_audioPlayer;
}

// The requests reach the back end before their coroutine first returns, so they take
// effect in call order whether or not the caller awaits them.
QCoro::Task<void> WindowsAudioPlayer::setUrl(QUrl source)
{
    backend("setUrl").setSource(source);
    co_return;
}

QCoro::Task<void> WindowsAudioPlayer::play()
{
    backend("play").play();
    co_return;
}

QCoro::Task<void> WindowsAudioPlayer::pause()
{
    backend("pause").pause();
    co_return;
}

QCoro::Task<void> WindowsAudioPlayer::seek(std::chrono::milliseconds position)
{
    backend("seek").seek(position);
    co_return;
}

QCoro::Task<void> WindowsAudioPlayer::setVolume(double volume)
{
    backend("setVolume").setVolume(volume);
    co_return;
}

QCoro::Task<void> WindowsAudioPlayer::setPlaybackRate(double rate)
{
    backend("setPlaybackRate").setPlaybackRate(rate);
    co_return;
}

QCoro::Task<void> WindowsAudioPlayer::dispose()
{
    stopPositionTimer();
    // Released at once: Qt's player and its pipeline go now, not with the application.
    if (m_audioPlayer) {
        m_audioPlayer->disconnect(this);
        m_audioPlayer.reset();
        emit ended();
    }
    co_return;
}
