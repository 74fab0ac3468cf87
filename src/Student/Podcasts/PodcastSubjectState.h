#pragma once
#include "Library/Fetch.h"
#include "Media/AudioPlayerFactory.h"
#include "Media/MediaSession.h"
#include "Media/PlaybackMemory.h"
#include "Media/PlaybackSpeed.h"
#include "Service/ApiResult.h"
#include "Student/Home/Course.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>

class DesktopMediaControls;

// One podcast subject: its episodes as a playlist and a player for the selected one. The
// list is fetched once per opening (start()); the first episode is then selected and plays
// by itself. Online an episode streams from its URL and is also stored in the background
// (once; a newer episode's store cancels an older one's), so that an episode heard once
// plays again offline, and when its stream fails. Offline it plays its stored copy; an
// episode with none leaves the panel on the episode that plays, with a notice. The
// screen's player is disposed with the screen.
class PodcastSubjectState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Course course READ course WRITE setCourse NOTIFY courseChanged)
    Q_PROPERTY(
        AudioPlayerFactory *audioPlayers READ audioPlayers WRITE setAudioPlayers NOTIFY audioPlayersChanged)
    Q_PROPERTY(Fetch *episodes READ episodes CONSTANT)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectionChanged)
    Q_PROPERTY(QVariant selectedEpisode READ selectedEpisode NOTIFY selectionChanged)
    Q_PROPERTY(bool playerVisible READ playerVisible NOTIFY playerChanged)
    Q_PROPERTY(bool showsPlayer READ showsPlayer NOTIFY playerChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY playerChanged)
    Q_PROPERTY(int position READ position NOTIFY playerChanged)
    Q_PROPERTY(int duration READ duration NOTIFY playerChanged)
    Q_PROPERTY(int sliderPosition READ sliderPosition NOTIFY playerChanged)
    Q_PROPERTY(QString positionText READ positionText NOTIFY playerChanged)
    Q_PROPERTY(QString durationText READ durationText NOTIFY playerChanged)
    Q_PROPERTY(double volume READ volume NOTIFY volumeChanged)
    Q_PROPERTY(QStringList storedUrls READ storedUrls NOTIFY storedChanged)
    // Where each episode was left, and the notice of going back there.
    Q_PROPERTY(PlaybackMemory *resume READ resume CONSTANT)
    // The podcasts' playback speed.
    Q_PROPERTY(PlaybackSpeed *speed READ speed CONSTANT)
public:
    static constexpr int skipMs = 10'000;

    explicit PodcastSubjectState(QObject *parent = nullptr);
    // Disposes the player without waiting: whatever it still reports reaches nobody.
    ~PodcastSubjectState() override;

    Course course() const { return m_course; }
    void setCourse(const Course &course);
    // Where the player comes from; the factory made at start-up when not set.
    AudioPlayerFactory *audioPlayers() const { return m_audioPlayers; }
    void setAudioPlayers(AudioPlayerFactory *factory);
    Fetch *episodes() const { return m_episodes; }

    int selectedIndex() const { return m_selectedIndex; }
    // The selected episode record, or null while none is selected.
    QVariant selectedEpisode() const { return m_selectedEpisode; }
    bool playerVisible() const { return m_playerVisible; }
    // The player panel shows once something was given to the player and an episode is selected.
    bool showsPlayer() const { return m_playerVisible && m_selectedIndex >= 0; }
    bool isPlaying() const { return m_isPlaying; }
    int position() const { return m_position; }
    int duration() const { return m_duration; }
    // The progress slider: the position, except while the student drags it.
    int sliderPosition() const { return m_dragging ? m_dragPosition : m_position; }
    QString positionText() const { return formatTime(m_position); }
    QString durationText() const { return formatTime(m_duration); }
    double volume() const { return m_volume; }
    // The audio URLs of the episodes that have a copy in the file cache.
    QStringList storedUrls() const { return QStringList(m_stored.cbegin(), m_stored.cend()); }
    Q_INVOKABLE bool isStored(const QString &audioUrl) const { return m_stored.contains(audioUrl); }
    PlaybackMemory *resume() const { return m_resume; }
    PlaybackSpeed *speed() const { return m_speed; }

    // initState: the player at volume 1.0, the one fetch of the episode list, and the
    // player's three streams followed. Once only; later calls do nothing.
    Q_INVOKABLE void start();

    // Selects the episode at `index`, logs "LISTEN_AUDIO" and plays it: where the student
    // left it, or from its start when it is the one playing already.
    Q_INVOKABLE void selectPodcast(int index);
    QCoro::Task<void> playAudio(QString url);
    // A record's value under `key` in its text form ("null" when missing).
    Q_INVOKABLE static QString textOf(const QVariant &record, const QString &key);
    // Gives the player `source` and plays it (at the speed chosen); the panel shows from now on.
    void changeAudio(const QUrl &source);

    Q_INVOKABLE void togglePlay();
    // Relative to the position shown, kept within the episode: 10 s back or forward.
    void skip(int deltaMs);
    Q_INVOKABLE void skipBack() { skip(-skipMs); }
    Q_INVOKABLE void skipForward() { skip(skipMs); }
    // The progress slider: while pressed it shows `dragTo` values; on release it seeks
    // there, truncated to whole milliseconds.
    Q_INVOKABLE void setDragging(bool dragging);
    Q_INVOKABLE void dragTo(double positionMs);
    // The volume dialog: the value is kept for the dialog and given to the player at once.
    Q_INVOKABLE void setVolume(double volume);
    Q_INVOKABLE void maximumVolume() { setVolume(1.0); }

    // Pauses and opens the exam set-up with the selected episode as its `tutorial`.
    Q_INVOKABLE void startExam();
    // Opens the feedback form with the selected episode (none before one is selected).
    Q_INVOKABLE void submitYourFeedback();
    // What startExam hands to the exam set-up screen.
    QVariantMap examArguments() const;

    // MM:SS, minutes modulo 60: hours are not shown.
    static QString formatTime(qint64 ms);

    // The episodes of a subject: "VIEW_SUBJECT" is logged, a refusal is reported and gives
    // an empty list; no answer or a bad list fails.
    static QCoro::Task<ApiResult<QVariantList>> getSubjectList(Course course);

    // The player, for tests.
    AudioPlayerInterface *audioPlayer() const { return m_audioPlayer; }

signals:
    void courseChanged();
    void audioPlayersChanged();
    void selectionChanged();
    void playerChanged();
    void volumeChanged();
    void storedChanged();

private:
    // The episodes of a subject from the school (or the stored answer), as getSubjectList
    // gives them, without the event.
    static QCoro::Task<ApiResult<QVariantList>> readEpisodes(Course course);
    void selectFirstOnce();
    // Starts storing `url` in the file cache unless it is there or on its way already.
    void storeInBackground(const QString &url);
    QCoro::Task<void> store(QString url, QString title);
    // Offline with no copy of the selected episode: the selection goes back to the one
    // that plays, with a notice.
    void keepPlayingEpisode();
    void onStreamFailed();
    // The episode at `index` has nothing to play: the player stops, the panel shows it.
    void stopAudio(int index);
    void markStored(const QString &url);
    QVariantList records() const;
    // Sends the player to `ms`, and tells the desktop's media controls of the jump.
    void seekPlayer(qint64 ms);
    // The desktop's media controls, from the first episode given to the player on.
    void followOnDesktop();

    Course m_course;
    QPointer<AudioPlayerFactory> m_audioPlayers;
    QPointer<AudioPlayerInterface> m_audioPlayer;
    Fetch *m_episodes;
    bool m_started = false;
    int m_selectedIndex = -1;
    QVariant m_selectedEpisode;
    bool m_playerVisible = false;
    bool m_isPlaying = false;
    int m_position = 0;
    int m_duration = 0;
    bool m_dragging = false;
    int m_dragPosition = 0;
    double m_volume = 1.0;
    // The episode given to the player: its index and the source.
    int m_playingIndex = -1;
    QUrl m_source;
    QSet<QString> m_stored;
    QSet<QString> m_storing;
    // Decides where each episode plays from, where it goes on and at what speed.
    MediaSession *m_session;
    PlaybackMemory *m_resume;
    PlaybackSpeed *m_speed;
    DesktopMediaControls *m_desktop = nullptr;
};
