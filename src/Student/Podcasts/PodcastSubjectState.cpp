/*
 * Drives one podcast subject screen. start() creates the audio player and fetches the episode list
 * into m_episodes; the first episode is selected once the list arrives, and selecting it plays it
 * through m_session. That session picks the stream or a stored copy and can resume a saved
 * position. Player signals update the playing state, position and duration, which playerChanged
 * carries to QML and to the desktop media controls. Streamed episodes are saved for offline play
 * in the background. The course and player factory are read only in start(), so they must be set
 * before it.
 */
#include "PodcastSubjectState.h"

#include "Library/Console.h"
#include "Library/Detach.h"
#include "Library/JsonRecord.h"
#include "Library/JsonText.h"
#include "Library/Navigator.h"
#include "Library/RecordAddress.h"
#include "Library/RestClient.h"
#include "Media/DesktopMediaControls.h"
#include "Media/MediaSeek.h"
#include "Media/OfflineMedia.h"
#include "Media/SaveError.h"
#include "Service/Analytics.h"
#include "Student/Podcasts/PodcastApi.h"

namespace {

// The player is released without anyone waiting; it deletes itself once done.
QCoro::Task<void> release(QPointer<AudioPlayerInterface> player)
{
    // The player may be destroyed while dispose is awaited; the QPointer then reads null and
    // deleteLater is skipped.
    co_await player->dispose();
    if (player)
        player->deleteLater();
}

} // namespace

PodcastSubjectState::PodcastSubjectState(QObject *parent)
    : QObject(parent),
      m_episodes(new Fetch(this)),
      m_session(new MediaSession(PlaybackSpeed::podcastsKey, MediaSession::Again::StartsOver, this)),
      m_resume(m_session->resume()),
      m_speed(m_session->speed())
{
    // Every change of the fetch retries the one-time selection of the first episode;
    // selectFirstOnce ignores all but the first finished, non-empty list.
    connect(m_episodes, &Fetch::changed, this, &PodcastSubjectState::selectFirstOnce);
    // A resume request seeks and shows the new position at once, without waiting for the player to
    // report it; it is ignored while there is no player.
    connect(m_resume, &PlaybackMemory::seekRequested, this, [this](qint64 positionMs) {
        if (!m_audioPlayer)
            return;
        seekPlayer(positionMs);
        m_position = int(positionMs);
        emit playerChanged();
    });
    // Speed changes reach a live player directly; changeAudio covers players that get a new source
    // later.
    connect(m_speed, &PlaybackSpeed::rateChanged, this, [this] {
        if (m_audioPlayer)
            detach(m_audioPlayer->setPlaybackRate(m_speed->rate()), QStringLiteral("setPlaybackRate"));
    });
}

PodcastSubjectState::~PodcastSubjectState()
{
    if (m_audioPlayer) {
        // Nothing of the player reaches this object any more, also not what disposal sends.
        m_audioPlayer->disconnect(this);
        // Nothing awaits the release, since this object is going away; the player deletes itself
        // after disposing.
        detach(release(m_audioPlayer), QStringLiteral("Releasing the audio player"));
    }
}

void PodcastSubjectState::setCourse(const Course &course)
{
    if (m_course == course)
        return;
    m_course = course;
    emit courseChanged();
}

void PodcastSubjectState::setAudioPlayers(AudioPlayerFactory *factory)
{
    if (m_audioPlayers == factory)
        return;
    m_audioPlayers = factory;
    emit audioPlayersChanged();
}

void PodcastSubjectState::start()
{
    // Only the first call does anything, so a later change of course or factory does not rebuild
    // the player or refetch.
    if (m_started)
        return;
    m_started = true;
    // An explicitly set factory wins over the current one. With neither, the list still loads, but
    // nothing plays.
    AudioPlayerFactory *factory = m_audioPlayers ? m_audioPlayers.data() : AudioPlayerFactory::current();
    if (factory) {
        m_audioPlayer = factory->createAudioPlayer();
        detach(m_audioPlayer->setVolume(1.0), QStringLiteral("setVolume"));
        // Queued, so these handlers run from the event loop and never inside one of the player's
        // own calls.
        connect(
            m_audioPlayer, &AudioPlayerInterface::playingChanged, this,
            [this](bool playing) {
                m_isPlaying = playing;
                m_resume->setPlaying(playing);
                emit playerChanged();
            },
            Qt::QueuedConnection);
        connect(
            m_audioPlayer, &AudioPlayerInterface::positionChanged, this,
            [this](std::chrono::milliseconds position) {
                m_position = int(position.count());
                m_resume->setPosition(position.count());
                emit playerChanged();
            },
            Qt::QueuedConnection);
        // Unlike the other player signals, a failure is handled directly.
        connect(m_audioPlayer, &AudioPlayerInterface::failed, this, &PodcastSubjectState::onStreamFailed);
        connect(
            m_audioPlayer, &AudioPlayerInterface::durationChanged, this,
            [this](std::optional<std::chrono::milliseconds> duration) {
                // An unknown duration is kept as 0.
                m_duration = duration ? int(duration->count()) : 0;
                m_resume->setDuration(m_duration);
                emit playerChanged();
            },
            Qt::QueuedConnection);
    } else {
        Console::line(QStringLiteral("No audio player is available: episodes cannot play"));
    }
    // The Fetch transform: it records which of the list's audio URLs are already stored and passes
    // the list on unchanged.
    const auto marked = [this](const QVariantList &list) {
        // Episodes stored on an earlier visit carry their mark from the start.
        QStringList urls;
        for (const QVariant &record : list)
            urls << textOf(record, QStringLiteral("audio_url"));
        m_stored = OfflineMedia::storedAmong(urls);
        emit storedChanged();
        return QVariant(list);
    };
    // A list shown from its stored copy is read again once the network answers; the visit
    // was told already, so no second "VIEW_SUBJECT".
    m_episodes->reloadWhenBack([this, marked] { m_episodes->run(readEpisodes(m_course), marked); });
    // Only this first load goes through getSubjectList and its "VIEW_SUBJECT" event.
    m_episodes->run(getSubjectList(m_course), marked);
}

QCoro::Task<ApiResult<QVariantList>> PodcastSubjectState::getSubjectList(Course course)
{
    Analytics::send(QStringLiteral("VIEW_SUBJECT"), { { QStringLiteral("subject_name"), course.title() } });
    co_return co_await readEpisodes(course);
}

QCoro::Task<ApiResult<QVariantList>> PodcastSubjectState::readEpisodes(Course course)
{
    ApiResult<PodcastApi::Episodes> result = co_await PodcastApi::episodes(course.id());
    // A failed request passes its error text on unchanged.
    if (!result.ok())
        co_return ApiResult<QVariantList>::failure(result.error());
    const PodcastApi::Episodes episodes = result.takeValue();
    // A refusal is shown to the user and yields an empty list, so the fetch finishes with no
    // episodes and nothing gets selected.
    if (episodes.refusal) {
        RestClient::error(*episodes.refusal);
        Console::line(QStringLiteral("Error fetching subject list: ") + *episodes.refusal);
        co_return ApiResult<QVariantList>::success({});
    }
    Console::line(QStringLiteral("Audio list fetched successfully"));
    co_return ApiResult<QVariantList>::success(episodes.records);
}

QVariantList PodcastSubjectState::records() const
{
    // Any state but Finished reads as no episodes, so an index only refers to a finished list.
    return m_episodes->status() == Fetch::Finished ? m_episodes->value().toList() : QVariantList();
}

void PodcastSubjectState::selectFirstOnce()
{
    if (m_episodes->status() != Fetch::Finished || m_selectedIndex != -1 || records().isEmpty())
        return;
    // Right after the list is drawn, and only while the screen is there (the context).
    QMetaObject::invokeMethod(
        this,
        [this] {
            // This is checked again because a user's pick or a new list can come between queueing
            // and running.
            if (m_selectedIndex == -1 && !records().isEmpty())
                selectPodcast(0);
        },
        Qt::QueuedConnection);
}

void PodcastSubjectState::selectPodcast(int index)
{
    const QVariantList list = records();
    // An index outside the current list is ignored.
    if (index < 0 || index >= list.size())
        return;
    const QVariant record = list.at(index);
    // The selection changes before playback starts, so the panel shows the episode even if it
    // never plays.
    m_selectedIndex = index;
    m_selectedEpisode = record;
    emit selectionChanged();
    emit playerChanged();
    Analytics::send(QStringLiteral("LISTEN_AUDIO"),
        { { QStringLiteral("subject_name"), textOf(record, QStringLiteral("subject_name")) },
            { QStringLiteral("audio"), textOf(record, QStringLiteral("title")) } });
    // If another episode is picked while this one is still opening, m_session reports the older
    // open as Superseded.
    detach(playAudio(textOf(record, QStringLiteral("audio_url"))), QStringLiteral("playAudio"));
}

QString PodcastSubjectState::textOf(const QVariant &record, const QString &key)
{
    // A missing key or a non-map record gives JsonText::of of an invalid QVariant.
    return JsonText::of(record.toMap().value(key));
}

QCoro::Task<void> PodcastSubjectState::playAudio(QString url)
{
    const QPointer<PodcastSubjectState> self(this);
    // The index is taken now, since m_selectedIndex can change during the await.
    const int index = m_selectedIndex;
    if (!OfflineMedia::stream(url).isValid()) {
        Console::line(QStringLiteral("The episode has no audio to play: ") + url);
        // Its panel and exam still show, and no other episode plays on under them.
        stopAudio(index);
        co_return;
    }
    // The episode that plays, tapped again, starts over; any other goes on where it was left.
    const MediaSession::Choice choice = co_await m_session->open(url);
    // After the await, the screen may be gone, or a later open may have taken over; either way
    // this one stops.
    if (!self || choice.outcome == MediaSession::Outcome::Superseded)
        co_return;
    // Unavailable means there is no stored copy to play; the selection goes back to the episode
    // that still plays.
    if (choice.outcome == MediaSession::Outcome::Unavailable) {
        Console::line(QStringLiteral("No offline copy of the episode: ") + url);
        self->keepPlayingEpisode();
        co_return;
    }
    // m_playingIndex changes only once a source is actually used.
    self->m_playingIndex = index;
    self->changeAudio(choice.source);
    // Only a remote source is saved; a local file is already a stored copy.
    if (!choice.source.isLocalFile())
        self->storeInBackground(url);
}

void PodcastSubjectState::keepPlayingEpisode()
{
    // Nothing played yet: the panel stays hidden and the selection may stay.
    if (m_playingIndex < 0)
        return;
    // This notice is only given while something plays.
    RestClient::error(tr("This episode is not available offline."));
    // The panel, and the exam it opens, stay with the episode that plays.
    m_selectedIndex = m_playingIndex;
    // value() gives an invalid QVariant if the list no longer has that index.
    m_selectedEpisode = records().value(m_playingIndex);
    emit selectionChanged();
    emit playerChanged();
}

void PodcastSubjectState::onStreamFailed()
{
    // The media host cannot be reached although the network is up: a stored copy plays.
    if (const auto copy = m_session->fallback(m_source)) {
        Console::line(
            QStringLiteral("The stream failed; playing the stored copy of ") + m_session->address());
        changeAudio(*copy);
    }
}

void PodcastSubjectState::changeAudio(const QUrl &source)
{
    if (!m_audioPlayer)
        return;
    // m_source is remembered so that a failed stream can ask the session for a fallback.
    m_source = source;
    detach(m_audioPlayer->setUrl(source), QStringLiteral("setUrl"));
    // Normal speed asks nothing: a new player starts there, and a change back to it went
    // to the player when it was made.
    if (!qFuzzyCompare(m_speed->rate(), 1.0))
        detach(m_audioPlayer->setPlaybackRate(m_speed->rate()), QStringLiteral("setPlaybackRate"));
    // The panel shows, and the position starts at 0, before play is asked for.
    m_playerVisible = true;
    m_position = 0;
    followOnDesktop();
    emit playerChanged();
    detach(m_audioPlayer->play(), QStringLiteral("play"));
}

void PodcastSubjectState::followOnDesktop()
{
    // The desktop controls are created on the first played source and kept for the screen's life.
    if (!m_desktop) {
        m_desktop = new DesktopMediaControls(this);
        // playing(wanted) toggles only when the state differs. For example, "play" while
        // m_isPlaying is already true does nothing.
        const auto playing = [this](bool wanted) {
            return [this, wanted] {
                if (m_isPlaying != wanted)
                    togglePlay();
            };
        };
        // The three handlers are play, pause and seek; seeking needs a player.
        m_desktop->driveWith(this, { playing(true), playing(false), [this](qint64 ms) {
                                        if (m_audioPlayer)
                                            seekPlayer(ms);
                                    } });
        // Every playerChanged refreshes the desktop controls' state and track: title, course,
        // duration and cover.
        connect(this, &PodcastSubjectState::playerChanged, m_desktop, [this] {
            m_desktop->setPlaying(m_isPlaying);
            m_desktop->setPosition(m_position);
            const QVariant cover = m_selectedEpisode.toMap().value(QStringLiteral("video_cover_image"));
            m_desktop->setTrack({ textOf(m_selectedEpisode, QStringLiteral("title")), m_course.title(),
                m_duration, RecordAddress::web(cover) });
        });
        connect(
            this, &PodcastSubjectState::volumeChanged, m_desktop, [this] { m_desktop->setVolume(m_volume); });
        connect(
            m_speed, &PlaybackSpeed::rateChanged, m_desktop, [this] { m_desktop->setRate(m_speed->rate()); });
        // The signals only carry later changes, so the current rate and volume are pushed once
        // here.
        m_desktop->setRate(m_speed->rate());
        m_desktop->setVolume(m_volume);
    }
}

void PodcastSubjectState::stopAudio(int index)
{
    // Marking this index as playing lets keepPlayingEpisode return to it rather than to an older
    // episode.
    m_playingIndex = index;
    m_session->close();
    if (m_audioPlayer) {
        m_source = QUrl();
        detach(m_audioPlayer->pause(), QStringLiteral("pause"));
        detach(m_audioPlayer->setUrl(QUrl()), QStringLiteral("setUrl"));
    }
    // The panel still shows, at position 0, with nothing loaded.
    m_playerVisible = true;
    m_position = 0;
    emit playerChanged();
}

void PodcastSubjectState::storeInBackground(const QString &url)
{
    // Only the episode that plays is worth the bandwidth: older stores give way.
    for (const QString &older : std::as_const(m_storing))
        if (older != url)
            OfflineMedia::cancelSave(older);
    // A URL already stored or being saved is not saved twice.
    if (m_stored.contains(url) || m_storing.contains(url))
        return;
    // A copy already stored, for example one found on disk from an earlier visit, is just marked.
    if (OfflineMedia::isStored(url)) {
        markStored(url);
        return;
    }
    m_storing.insert(url);
    detach(store(url, textOf(m_selectedEpisode, QStringLiteral("title"))),
        QStringLiteral("Storing the episode"));
}

QCoro::Task<void> PodcastSubjectState::store(QString url, QString title)
{
    const QPointer<PodcastSubjectState> self(this);
    // `stored` becomes true only if the save completes without throwing.
    bool stored = false;
    try {
        co_await OfflineMedia::save(url, title);
        stored = true;
    } catch (const SaveError &error) {
        // Cancellations from storeInBackground stay silent; any other SaveError is logged and the
        // episode stays unmarked.
        if (error.reason() != SaveError::Cancelled)
            Console::line(
                QStringLiteral("The episode could not be stored for offline play: ") + error.message());
    }
    if (!self)
        co_return;
    // The URL leaves m_storing on success and on failure alike, so a later play can try again.
    self->m_storing.remove(url);
    if (stored)
        self->markStored(url);
}

void PodcastSubjectState::markStored(const QString &url)
{
    m_stored.insert(url);
    emit storedChanged();
}

void PodcastSubjectState::togglePlay()
{
    if (!m_audioPlayer)
        return;
    // The choice follows m_isPlaying, which the player updates through queued signals.
    if (m_isPlaying)
        detach(m_audioPlayer->pause(), QStringLiteral("pause"));
    else
        detach(m_audioPlayer->play(), QStringLiteral("play"));
}

void PodcastSubjectState::skip(int deltaMs)
{
    // The target is the position plus the step. For example, 5000 + -10000 = -5000 is handed to
    // MediaSeek::within with the duration.
    if (m_audioPlayer)
        seekPlayer(MediaSeek::within(qint64(m_position) + deltaMs, m_duration));
}

void PodcastSubjectState::seekPlayer(qint64 ms)
{
    // Callers check m_audioPlayer before calling this.
    detach(m_audioPlayer->seek(std::chrono::milliseconds(ms)), QStringLiteral("seek"));
    // The desktop controls are told about the jump as well.
    if (m_desktop)
        m_desktop->jumped(ms);
}

void PodcastSubjectState::setDragging(bool dragging)
{
    if (m_dragging == dragging)
        return;
    m_dragging = dragging;
    // A press remembers the current position. dragTo then moves only m_dragPosition, and the
    // release seeks to it.
    if (dragging) {
        m_dragPosition = m_position;
    } else if (m_audioPlayer) {
        seekPlayer(m_dragPosition);
        // Shown at once where it was let go, before the player reports it.
        m_position = m_dragPosition;
    }
    emit playerChanged();
}

void PodcastSubjectState::dragTo(double positionMs)
{
    // While a drag is on, only the drag position changes and the player is untouched.
    m_dragPosition = int(positionMs);
    if (!m_dragging && m_audioPlayer) {
        // A keyboard step on the slider: no press, so it seeks at once.
        seekPlayer(m_dragPosition);
        m_position = m_dragPosition;
    }
    emit playerChanged();
}

void PodcastSubjectState::setVolume(double volume)
{
    // The volume is kept and signalled even without a player, so the desktop controls still follow
    // it.
    m_volume = volume;
    emit volumeChanged();
    if (m_audioPlayer)
        detach(m_audioPlayer->setVolume(volume), QStringLiteral("setVolume"));
}

QVariantMap PodcastSubjectState::examArguments() const
{
    // The exam screen gets the selected episode as a JsonRecord under "tutorial".
    return { { QStringLiteral("tutorial"), QVariant::fromValue(JsonRecord(m_selectedEpisode.toMap())) } };
}

void PodcastSubjectState::startExam()
{
    // No exam starts without a selected episode.
    if (m_selectedIndex < 0)
        return;
    Analytics::send(QStringLiteral("START_EXAM"),
        { { QStringLiteral("subject_name"), textOf(m_selectedEpisode, QStringLiteral("subject_name")) },
            { QStringLiteral("audio"), textOf(m_selectedEpisode, QStringLiteral("title")) } });
    // Playback pauses before the exam screen is pushed.
    if (m_audioPlayer)
        detach(m_audioPlayer->pause(), QStringLiteral("pause"));
    Navigator::instance()->push(QStringLiteral("StartYourExam"), examArguments());
}

void PodcastSubjectState::submitYourFeedback()
{
    QVariantMap arguments;
    // The feedback screen opens even with nothing selected, just without a "record".
    if (m_selectedIndex >= 0)
        arguments.insert(
            QStringLiteral("record"), QVariant::fromValue(JsonRecord(m_selectedEpisode.toMap())));
    Navigator::instance()->push(QStringLiteral("FeedbackController"), arguments);
}

QString PodcastSubjectState::formatTime(qint64 ms)
{
    // For example, 125000 ms is 125 s, which gives "02:05"; both fields are zero-padded to two
    // digits.
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2")
        .arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
