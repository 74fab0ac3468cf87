#include "TutorOutbox.h"

#include "Library/AtomicFile.h"
#include "Library/Console.h"
#include "Library/ResponseCache.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

namespace {
// Ids stay below this, so that QML sees them as whole numbers.
constexpr qint64 idLimit = std::numeric_limits<int>::max();

// Questions taken out of an outbox file that could not be rewritten (a full disk), by file:
// for the rest of the run they are gone all the same, so that none is ever sent twice.
QHash<QString, QSet<int>> &goneUnwritten()
{
    static QHash<QString, QSet<int>> ids;
    return ids;
}
} // namespace

std::shared_ptr<TutorOutbox> TutorOutbox::forCurrentAccount()
{
    const QString account = ResponseCache::currentAccount();
    const QString folder
        = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/tutor-outbox");
    return std::make_shared<TutorOutbox>(folder + u'/'
        + (account.isEmpty() ? QStringLiteral("signed-out") : account) + QStringLiteral(".json"));
}

TutorOutbox::TutorOutbox(QString filePath) : m_filePath(std::move(filePath))
{
}

TutorOutbox::Contents TutorOutbox::read() const
{
    Contents contents;
    QFile file(m_filePath);
    if (!file.exists())
        return contents;
    const auto unreadable = [this](const QString &why) {
        Console::line(
            QStringLiteral("Tutor outbox %1 is unreadable (%2); it counts as empty").arg(m_filePath, why));
    };
    if (file.size() > maxFileBytes) {
        unreadable(QStringLiteral("over %1 bytes").arg(maxFileBytes));
        return contents;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        unreadable(file.errorString());
        return contents;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(maxFileBytes), &error);
    if (!document.isObject()) {
        unreadable(
            error.error == QJsonParseError::NoError ? QStringLiteral("not an object") : error.errorString());
        return contents;
    }
    const QJsonObject root = document.object();
    contents.nextId = int(std::clamp<qint64>(root.value(QStringLiteral("next_id")).toInteger(1), 1, idLimit));
    for (const QJsonValue &item : root.value(QStringLiteral("questions")).toArray()) {
        const QJsonObject question = item.toObject();
        const qint64 id = question.value(QStringLiteral("id")).toInteger(0);
        const QJsonValue text = question.value(QStringLiteral("text"));
        if (id <= 0 || id >= idLimit || !text.isString() || text.toString().toUtf8().size() > maxTextBytes
            || contents.entries.size() >= maxQuestions) {
            Console::line(QStringLiteral("Tutor outbox: a question out of bounds was skipped"));
            continue;
        }
        if (goneUnwritten().value(m_filePath).contains(int(id)))
            continue;
        contents.entries.append({ int(id), text.toString(), QFile::exists(markPath(int(id))) });
        contents.nextId = qMax(contents.nextId, int(id) + 1);
    }
    return contents;
}

TutorOutbox::WriteResult TutorOutbox::write(const Contents &contents) const
{
    QJsonArray questions;
    for (const TutorOutboxEntry &entry : contents.entries)
        questions.append(
            QJsonObject { { QStringLiteral("id"), entry.id }, { QStringLiteral("text"), entry.text } });
    const QJsonObject root { { QStringLiteral("next_id"), contents.nextId },
        { QStringLiteral("questions"), questions } };
    QDir().mkpath(QFileInfo(m_filePath).path());
    // An empty outbox is no file: removing one needs no room, so the last question sent
    // leaves the outbox even on a full disk, and is never sent twice.
    if (contents.entries.isEmpty()) {
        if (QFile::remove(m_filePath) || !QFile::exists(m_filePath)) {
            goneUnwritten().remove(m_filePath);
            return WriteResult::Written;
        }
        Console::line(QStringLiteral("Tutor outbox %1 could not be emptied").arg(m_filePath));
        return WriteResult::Failed;
    }
    // Written aside (0600: the student's questions are theirs alone to read), synced and
    // renamed into place: a crash or a full disk leaves the old outbox or the new one.
    const AtomicFile::Outcome written
        = AtomicFile::replace(m_filePath, QJsonDocument(root).toJson(QJsonDocument::Compact));
    if (written.ok()) {
        goneUnwritten().remove(m_filePath);
        return WriteResult::Written;
    }
    Console::line(QStringLiteral("Tutor outbox could not be saved: ") + written.error);
    return written.diskFull ? WriteResult::DiskFull : WriteResult::Failed;
}

QList<TutorOutboxEntry> TutorOutbox::entries() const
{
    return read().entries;
}

bool TutorOutbox::contains(int id) const
{
    for (const TutorOutboxEntry &entry : entries())
        if (entry.id == id)
            return true;
    return false;
}

std::variant<int, TutorOutbox::Refusal> TutorOutbox::add(const QString &text)
{
    if (text.toUtf8().size() > maxTextBytes)
        return Refusal::TooLong;
    Contents contents = read();
    if (contents.entries.size() >= maxQuestions)
        return Refusal::Full;
    if (contents.nextId >= idLimit) // only a file written by someone else gets here
        return Refusal::NotSaved;
    const int id = contents.nextId++;
    contents.entries.append({ id, text, false });
    switch (write(contents)) {
    case WriteResult::Written:
        return id;
    case WriteResult::DiskFull:
        return Refusal::DiskFull;
    case WriteResult::Failed:
        break;
    }
    return Refusal::NotSaved;
}

bool TutorOutbox::remove(int id)
{
    Contents contents = read();
    const qsizetype before = contents.entries.size();
    contents.entries.removeIf([id](const TutorOutboxEntry &entry) { return entry.id == id; });
    if (contents.entries.size() == before)
        return false;
    // Its mark stays while the file still holds it: should the app stop before the file can
    // be rewritten, the question comes back as unconfirmed, never to go again by itself.
    if (write(contents) != WriteResult::Written) {
        Console::line(QStringLiteral("Tutor outbox: the question is gone for this run only"));
        goneUnwritten()[m_filePath].insert(id);
    } else {
        QFile::remove(markPath(id));
    }
    return true;
}

QString TutorOutbox::markPath(int id) const
{
    return m_filePath + QStringLiteral(".unconfirmed-%1").arg(id);
}

bool TutorOutbox::setUnconfirmed(int id, bool unconfirmed)
{
    if (!contains(id))
        return false;
    const QString path = markPath(id);
    if (!unconfirmed) {
        if (QFile::remove(path) || !QFile::exists(path))
            return true;
        Console::line(QStringLiteral("Tutor outbox: the mark of question %1 could not be removed").arg(id));
        return false;
    }
    // An empty file needs no room for data: the mark is made even on a full disk, where the
    // outbox itself could not be rewritten, and it is on the disk before the request leaves.
    QFile mark(path);
    if (!mark.open(QIODevice::WriteOnly)
        || !mark.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        Console::line(QStringLiteral("Tutor outbox: question %1 could not be marked: %2")
                          .arg(id)
                          .arg(mark.errorString()));
        return false;
    }
    mark.close();
    return AtomicFile::syncToDisk(path) && AtomicFile::syncToDisk(QFileInfo(path).path());
}
