#pragma once
#include "Library/Clock.h"
#include "Media/PositionStore.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

// Takes the student back to where they left a media, as a player screen's part. open()
// looks up the position saved for the signed-in account; once the player knows the length,
// it asks for a seek there (seekRequested) and shows the notice "Resuming at 03:12" with
// "Start over". The position is saved whenever it has moved saveEveryMs on while playing,
// when playback stops, and when another media opens or this object goes (with its screen).
// Nothing is saved before the resume point has been applied, so the start of a media that
// is still loading never overwrites where the student was.
class PlaybackMemory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Belongs to a player screen")
    Q_PROPERTY(bool noticeVisible READ noticeVisible NOTIFY noticeChanged)
    Q_PROPERTY(QString noticeText READ noticeText NOTIFY noticeChanged)
public:
    static constexpr qint64 saveEveryMs = 5000;
    // Less than this into a media is no place worth taking the student back to.
    static constexpr qint64 minimumResumeMs = 5000;
    // The end of a media counts as finished: its last 3%, but never more than 10 s.
    static constexpr qint64 finishedPercent = 3;
    static constexpr qint64 finishedAtMostMs = 10'000;
    static constexpr std::chrono::milliseconds noticeFor { 8000 };

    // Keeps positions in `store` (the app's when null).
    explicit PlaybackMemory(PositionStore *store = nullptr, QObject *parent = nullptr);
    ~PlaybackMemory() override;

    // Where a media saved at `saved` starts again: there, or 0 when it was hardly begun
    // or played to (nearly) its end.
    static qint64 resumePointOf(const PositionStore::Saved &saved);

    // A new media by its address (the record's, not the local file's): the previous one's
    // position is saved and this one's looked up, for the signed-in account or `account`.
    void open(const QString &url);
    void open(const QString &url, const QString &account);
    // The same, but from the start: nothing is looked up and no notice shows.
    void openFromStart(const QString &url);
    // Nothing plays any more: the last position is saved and nothing more.
    void close();

    // What the player reports.
    void setDuration(qint64 durationMs);
    void setPosition(qint64 positionMs);
    void setPlaying(bool playing);
    // Saves the last reported position now (once the resume point has been applied).
    void save();

    // Whether the resume point has been applied: from now on positions are saved.
    bool isSettled() const { return m_applied; }
    bool noticeVisible() const { return m_noticeVisible; }
    QString noticeText() const { return m_noticeText; }
    // The notice's action: back to 0, and the notice goes.
    Q_INVOKABLE void startOver();
    Q_INVOKABLE void dismissNotice();

signals:
    void seekRequested(qint64 positionMs);
    void noticeChanged();

private:
    void start(const QString &url, const QString &account);
    QCoro::Task<void> lookUp(int ticket, QString account, QString url);
    // Seeks to the resume point once it is known and the player knows the length.
    void applyResumePoint();
    void showNotice(qint64 positionMs);
    void hideNotice();

    QPointer<PositionStore> m_store;
    QString m_url;
    QString m_account;
    int m_ticket = 0;
    // The resume point once looked up; -1 before.
    qint64 m_resumeAt = -1;
    bool m_applied = false;
    qint64 m_durationMs = 0;
    qint64 m_positionMs = 0;
    qint64 m_savedMs = 0;
    bool m_playing = false;
    bool m_noticeVisible = false;
    QString m_noticeText;
    std::unique_ptr<PendingCall> m_hideNotice;
};
