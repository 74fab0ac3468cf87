#pragma once
#include "Media/PlaybackMemory.h"
#include "Media/PlaybackSpeed.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

// What both player screens decide alike about the media they play: where it plays from
// (its stream while the network is up, else its stored copy; the stored copy when the
// stream fails), where it goes on (where it was left; from the start when the media that
// plays is opened again, for players that want it) and at what speed. The screens keep
// their lists and selections, show, and ask.
class MediaSession : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        // `source` is what to give the player.
        Play,
        // A newer open came first: nothing changes.
        Superseded,
        // Nowhere to play it from (offline with no copy, or no web address).
        Unavailable,
    };
    struct Choice {
        Outcome outcome = Outcome::Unavailable;
        QUrl source;
    };
    enum class Again { Resumes, StartsOver };

    // The speed is remembered under `speedKey` (PlaybackSpeed); `again` says what opening
    // the media that plays once more does.
    MediaSession(const QString &speedKey, Again again, QObject *parent = nullptr);

    PlaybackMemory *resume() const { return m_resume; }
    PlaybackSpeed *speed() const { return m_speed; }
    // The record's address of the media that plays; empty while none does.
    QString address() const { return m_address; }

    // Where `address` plays from, once the network has been asked; the position it goes on
    // from follows through resume(). A newer open (or close) wins over an older one.
    QCoro::Task<Choice> open(QString address);
    // Nothing plays any more: where the media stood is kept, and an open on its way is dropped.
    void close();
    // The source given for the media that plays could not be played: its stored copy, to go
    // on where the stream stood; nullopt when that copy is what failed, or there is none.
    std::optional<QUrl> fallback(const QUrl &failed);

private:
    Again m_again;
    PlaybackMemory *m_resume;
    PlaybackSpeed *m_speed;
    QString m_address;
    int m_ticket = 0;
};
