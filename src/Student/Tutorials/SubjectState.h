#pragma once
#include "Library/Fetch.h"
#include "Library/FormFields.h"
#include "Media/MediaSession.h"
#include "Media/PlaybackMemory.h"
#include "Media/PlaybackSpeed.h"
#include "Media/TutorialPlayer.h"
#include "Student/Home/Course.h"
#include "Student/Tutorials/TutorialListModel.h"
#include "Student/Tutorials/VideoControls.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class TutorialOnDesktop;

// The tutorials of one subject: the list (held for the visit once loaded), the current
// tutorial and its player, the video options sheet, the exam bar, offline saves and the
// documents. The list and sheet take records by index into the held list, so ids keep
// the type the server gave them.
class SubjectState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Course course READ course WRITE setCourse NOTIFY courseChanged)
    Q_PROPERTY(Fetch *tutorials READ tutorials CONSTANT)
    Q_PROPERTY(QVariantMap currentTutorial READ currentTutorial NOTIFY currentTutorialChanged)
    Q_PROPERTY(bool examBarVisible READ examBarVisible NOTIFY currentTutorialChanged)
    Q_PROPERTY(QString currentTutorialId READ currentTutorialId NOTIFY currentTutorialIdChanged)
    // Index in the held list of the card drawn as current; -1 for none.
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentTutorialIdChanged)
    // One flag per held record: whether the file cache holds its video.
    Q_PROPERTY(QVariantList cachedFlags READ cachedFlags NOTIFY cachedFlagsChanged)
    // The held list as the cards show it, with each card's marks.
    Q_PROPERTY(TutorialListModel *cards READ cards CONSTANT)
    Q_PROPERTY(bool videoLoaded READ videoLoaded NOTIFY videoLoadedChanged)
    Q_PROPERTY(TutorialPlayer *player READ player NOTIFY playerChanged)
    Q_PROPERTY(VideoControls *controls READ controls CONSTANT)
    // Where each video was left, and the notice of going back there.
    Q_PROPERTY(PlaybackMemory *resume READ resume CONSTANT)
    // The tutorials' playback speed.
    Q_PROPERTY(PlaybackSpeed *speed READ speed CONSTANT)
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY isFullScreenChanged)
    Q_PROPERTY(QObject *videoSurface READ videoSurface WRITE setVideoSurface NOTIFY videoSurfaceChanged)
    // Whether the screen is the one on top of the stack (true when there is no screen).
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
    // The video options sheet.
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetVideoUrl READ sheetVideoUrl NOTIFY sheetChanged)
    Q_PROPERTY(QString sheetTitle READ sheetTitle NOTIFY sheetChanged)
    Q_PROPERTY(QVariantList sheetRows READ sheetRows NOTIFY sheetChanged)
public:
    explicit SubjectState(QObject *parent = nullptr);
    ~SubjectState() override;

    Course course() const { return m_course; }
    void setCourse(const Course &course);
    Fetch *tutorials() const { return m_fetch; }
    QVariantMap currentTutorial() const { return m_currentTutorial.value_or(QVariantMap()); }
    bool hasCurrentTutorial() const { return m_currentTutorial.has_value(); }
    bool examBarVisible() const;
    QString currentTutorialId() const { return m_currentTutorialId; }
    int currentIndex() const { return m_cards->currentRow(); }
    QVariantList cachedFlags() const { return m_cards->cachedFlags(); }
    TutorialListModel *cards() const { return m_cards; }
    bool videoLoaded() const { return m_videoLoaded; }
    TutorialPlayer *player() const { return m_player; }
    VideoControls *controls() const { return m_controls; }
    PlaybackMemory *resume() const { return m_resume; }
    PlaybackSpeed *speed() const { return m_speed; }
    bool isFullScreen() const { return m_isFullScreen; }
    QObject *videoSurface() const { return m_videoSurface; }
    void setVideoSurface(QObject *surface);
    bool shown() const { return m_shown; }
    void setShown(bool shown);
    bool sheetOpen() const { return m_sheetOpen; }
    QString sheetVideoUrl() const { return m_sheetVideoUrl; }
    // The title of the tutorial whose video the sheet saves or deletes: the sheet names
    // what it acts on.
    QString sheetTitle() const { return m_sheetHeading; }
    QVariantList sheetRows() const { return m_sheetRows; }
    // The records held for this visit (empty before the list has loaded).
    QVariantList records() const { return m_records.value_or(QVariantList()); }

    // The screen is drawn: loads the list into `tutorials` unless it is held already or on
    // its way, so after a refusal or a failure each drawing asks again.
    Q_INVOKABLE void loadTutorials();
    // The held list at once; else "VIEW_SUBJECT" and the server's list, each record with
    // "isCached". A refusal prints its data and gives an empty list that is not held;
    // no answer at all fails.
    QCoro::Task<QVariantList> getSubjectList();

    // A tap on the card at `index`: makes it current and plays it.
    Q_INVOKABLE void handleVideoTap(int index);
    // Opens "StartYourExam" for the current tutorial, or asks for the "Exam Not Available" dialog.
    Q_INVOKABLE void startExam();
    // Opens "FeedbackController" with the current tutorial (none before the first tap).
    Q_INVOKABLE void submitYourFeedback();
    // The options button of the card at `index`: checks the cache afresh, opens the sheet.
    Q_INVOKABLE void videoOption(int index);
    // The sheet's rows by action: "save", "cancel", "delete", "aid", "guide", "history".
    Q_INVOKABLE void chooseOption(const QString &action);
    Q_INVOKABLE void closeSheet();
    // The screen is on top again: the saved marks are read again, and playback goes on
    // after the exam screens.
    Q_INVOKABLE void activated();

    Q_INVOKABLE void toggleFullScreen();
    // The full-screen page closed, by either of its controls or by Esc.
    Q_INVOKABLE void leaveFullScreen();
    // Applies the controls' volume to the player.
    Q_INVOKABLE void applyVolume();

    // Whether the file cache holds a file for `url`; false on any failure.
    static bool isUrlCached(const QString &url);

    // Plays `url`: streamed when online, else the stored copy (even stale), else nothing.
    // A stream that fails falls back on the stored copy.
    QCoro::Task<void> playVideo(QString url);
    // Releases the player and makes one on `source`; the previous video is gone.
    void changeVideo(const QUrl &source);

signals:
    void courseChanged();
    void currentTutorialChanged();
    void currentTutorialIdChanged();
    void cachedFlagsChanged();
    void videoLoadedChanged();
    void playerChanged();
    void isFullScreenChanged();
    void videoSurfaceChanged();
    void shownChanged();
    void sheetChanged();
    // A dialog with a title, a text and "UNDERSTOOD".
    void noticeRequested(const QString &title, const QString &text);
    // A short message at the foot of the screen.
    void snackBarRequested(const QString &text);

private:
    // The subject's tutorials from the school (or the stored answer), marked with the videos
    // saved on this computer, held for the visit and shown.
    QCoro::Task<QVariantList> readTutorials();
    QVariantMap recordAt(int index) const;
    void refreshCachedFlags();
    void setCachedFlags(const QSet<QString> &cached);
    void openSheet(bool cached, const QString &videoUrl, const QVariant &tutorialId);
    void buildSheetRows();
    FormFields currentEventFields() const;
    void saveOffline();
    void cancelSave();
    void deleteOffline();
    void openDocument(bool guide);
    void onPrepared(TutorialPlayer *player);
    // The player goes without telling anyone: stopping it would read as the student's stop.
    void releasePlayer();

    Course m_course;
    Fetch *m_fetch;
    std::optional<QVariantList> m_records;
    TutorialListModel *m_cards;
    std::optional<QVariantMap> m_currentTutorial;
    QString m_currentTutorialId;
    bool m_videoLoaded = false;
    QPointer<TutorialPlayer> m_player;
    // Made with the first player of the visit.
    TutorialOnDesktop *m_desktop = nullptr;
    VideoControls *m_controls;
    // Decides where each video plays from, where it goes on and at what speed.
    MediaSession *m_session;
    PlaybackMemory *m_resume;
    PlaybackSpeed *m_speed;
    bool m_isFullScreen = false;
    QPointer<QObject> m_videoSurface;
    bool m_shown = true;
    bool m_resumeAfterExam = false;

    bool m_sheetOpen = false;
    bool m_sheetCached = false;
    QString m_sheetVideoUrl;
    // The title of the sheet's tutorial, which its saved copy is listed under.
    QString m_sheetTitle;
    // The same title for the sheet's header: left out when the record has no text there.
    QString m_sheetHeading;
    QVariant m_sheetTutorialId;
    QVariantList m_sheetRows;
};
