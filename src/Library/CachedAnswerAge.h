#pragma once
#include "Clock.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class QJSEngine;
class QQmlEngine;

// How old the answers on screen are when they came from the response cache. Authenticated
// reads report every answer they give: one from the cache sets the age, a live one clears
// it, so the newest read decides. While set, app bars show "Offline · saved 3 hours ago";
// the text moves on as the minutes pass.
class CachedAnswerAge : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Whether the newest read was answered from the cache.
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(QString text READ text NOTIFY changed)
public:
    // The app's one, belonging to the application object.
    static CachedAnswerAge *instance();
    static CachedAnswerAge *create(QQmlEngine *, QJSEngine *);

    bool offline() const { return m_storedAt.has_value(); }
    QString text() const { return m_text; }

    // The newest read was answered from the file-cache entry under `key`.
    void answeredFromCache(const QString &key);
    // The newest read was answered from a copy stored at `storedAt`.
    void answeredFromCopy(const QDateTime &storedAt);
    // A live answer arrived: what the screens show is current.
    void liveAnswerArrived();

    // How many reads have had an answer so far, stored or live: a fetch that compares the
    // count before and after its read tells whether it got one at all.
    quint64 answeredReads() const { return m_answeredReads; }

    // What the bar says of a copy stored at `storedAt` when it is `now`. A copy from the
    // future (a clock that was set back) counts as just saved.
    static QString textFor(const QDateTime &storedAt, const QDateTime &now);

signals:
    void changed();

private:
    // Not default-constructible, so that QML takes the app's one from create().
    explicit CachedAnswerAge(QObject *parent);
    void refresh();

    std::optional<QDateTime> m_storedAt;
    quint64 m_answeredReads = 0;
    QString m_text;
    std::unique_ptr<PendingCall> m_nextMinute;
};
