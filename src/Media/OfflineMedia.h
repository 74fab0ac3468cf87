#pragma once
#include "Media/SaveError.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The one door through which screens play and keep media that may be streamed or played
// from a stored copy (tutorial videos, podcast episodes). Copies live in the file cache
// under the address exactly as the record gives it, and are saved by the download
// manager; screens never reach either for media.
namespace OfflineMedia {

// Where to play `address` from: its stream while the network is up (when it is a usable
// web address), else its stored copy, even a stale one (a recording does not go bad and
// fetching it again could not work anyway). nullopt when neither can be had.
QCoro::Task<std::optional<QUrl>> source(QString address);
// The stream of `address` when it is a usable web address; invalid otherwise.
QUrl stream(const QString &address);
// The stored copy of `address` as a file URL, even a stale one; nullopt when none.
std::optional<QUrl> storedCopy(const QString &address);
// Where to go when `failed`, the source given for `address`, could not be played: the
// stored copy, unless that is what failed.
std::optional<QUrl> fallback(const QUrl &failed, const QString &address);
bool isStored(const QString &address);
// The addresses among `addresses` that have a stored copy, from one look-up.
QSet<QString> storedAmong(const QStringList &addresses);

// A stored copy as an overview of the saved media lists it.
struct StoredCopy {
    QString address;
    qint64 size = 0;
    QDateTime storedAt;
};
// Every stored copy of media, from one read of the cache; the school's answers kept for
// offline reading are no media and are left out. Titles of copies that are gone are
// forgotten on the way.
QList<StoredCopy> storedCopies();
// The free space of the disk that holds the copies, in bytes; -1 when it cannot be told.
qint64 freeSpace();

// Saves a copy of `address`; joins a save already running. Throws SaveError. `title`,
// when the record names one, is what lists of the saved media call it.
QCoro::Task<QString> save(QString address, QString title = {});
// The title given when `address` was saved; empty when none was.
QString titleOf(const QString &address);
// Stops a running save of `address` and drops its unfinished part.
void cancelSave(const QString &address);
// Removes the copy of `address` and any unfinished part; true when no copy is left.
bool remove(const QString &address);

} // namespace OfflineMedia
