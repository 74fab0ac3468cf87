/*
 * Keeps one app-wide record of how old the shown answers are, shared with QML through create().
 * Each reported read raises a counter. A cached read sets the stored time, and refresh() turns it
 * into a text and plans its next run through the current Clock. A live read clears the time, the
 * text and the planned run.
 */
#include "CachedAnswerAge.h"

#include "FileCache.h"

#include <QCoreApplication>
#include <QJSEngine>
#include <QPointer>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace {

// The largest unit that fits the age is the one named, counted in whole units.
struct AgeUnit {
    qint64 seconds;
    const char *one;
    const char *many;
};

// Listed from largest to smallest, and textFor takes the first unit that counts at least one: an
// age of 7300 s gives 0 days and then 2 hours, "saved 2 hours ago".
const AgeUnit ageUnits[] = {
    { 24 * 3600, QT_TRANSLATE_NOOP("CachedAnswerAge", "Offline · saved 1 day ago"),
        QT_TRANSLATE_NOOP("CachedAnswerAge", "Offline · saved %1 days ago") },
    { 3600, QT_TRANSLATE_NOOP("CachedAnswerAge", "Offline · saved 1 hour ago"),
        QT_TRANSLATE_NOOP("CachedAnswerAge", "Offline · saved %1 hours ago") },
    { 60, QT_TRANSLATE_NOOP("CachedAnswerAge", "Offline · saved 1 minute ago"),
        QT_TRANSLATE_NOOP("CachedAnswerAge", "Offline · saved %1 minutes ago") },
};

} // namespace

CachedAnswerAge *CachedAnswerAge::instance()
{
    // A QPointer, so that once the instance is destroyed together with the application object, a
    // later call makes a new one rather than returning a dangling pointer.
    static QPointer<CachedAnswerAge> age;
    if (!age)
        age = new CachedAnswerAge(QCoreApplication::instance());
    return age;
}

CachedAnswerAge *CachedAnswerAge::create(QQmlEngine *, QJSEngine *)
{
    CachedAnswerAge *age = instance();
    // C++ ownership keeps the QML engine from deleting the shared instance.
    QJSEngine::setObjectOwnership(age, QJSEngine::CppOwnership);
    return age;
}

CachedAnswerAge::CachedAnswerAge(QObject *parent) : QObject(parent)
{
}

void CachedAnswerAge::answeredFromCache(const QString &key)
{
    // An entry the clean-up took in the meantime leaves the age as it was.
    if (const std::optional<QDateTime> storedAt = FileCache::instance().storedAt(key))
        answeredFromCopy(*storedAt);
}

void CachedAnswerAge::answeredFromCopy(const QDateTime &storedAt)
{
    ++m_answeredReads;
    m_storedAt = storedAt;
    refresh();
}

void CachedAnswerAge::liveAnswerArrived()
{
    ++m_answeredReads;
    // With no age set, a live answer only counts the read and emits nothing.
    if (!m_storedAt)
        return;
    m_storedAt.reset();
    // Dropping the handle cancels the pending minute wake-up.
    m_nextMinute.reset();
    m_text.clear();
    emit changed();
}

QString CachedAnswerAge::textFor(const QDateTime &storedAt, const QDateTime &now)
{
    // A negative age makes every count zero or less, so it falls through to "just now".
    const qint64 age = storedAt.secsTo(now);
    for (const AgeUnit &unit : ageUnits) {
        const qint64 count = age / unit.seconds;
        if (count == 1)
            return tr(unit.one);
        if (count > 1)
            return tr(unit.many).arg(count);
    }
    return tr("Offline · saved just now");
}

void CachedAnswerAge::refresh()
{
    const QDateTime now = Clock::current().now();
    m_text = textFor(*m_storedAt, now);
    emit changed();
    // Woken when the age passes its next whole minute, the first moment the text can change.
    const std::chrono::milliseconds age { std::max<qint64>(0, m_storedAt->msecsTo(now)) };
    // For an age of 150 s, 150000 % 60000 is 30000 ms, so the next wake-up comes at 180 s. An age
    // clamped to zero waits a full minute. Assigning replaces the earlier handle, which cancels
    // it.
    m_nextMinute = Clock::current().after(1min - age % 1min, this, [this] { refresh(); });
}
