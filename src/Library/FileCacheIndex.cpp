/*
 * Keeps the file cache's SQLite index, one `entries` row per key with its file name, stored-at,
 * valid-until and last-used times and size. Every statement goes through `run`, which binds values
 * in order and turns any SQL failure into a FileCacheError. The public constructor hands `open` to
 * SqliteFile as the test of a usable database, and keeps the path only when the index ended up on
 * disk; `isOnDisk` and `anotherConnection` both go by that path. Multi-row reads share
 * `keyedFiles`, so their SELECTs must list key, file, size and stored_at in that order.
 */
#include "FileCacheIndex.h"

#include "FileCache.h"
#include "SqliteFile.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <initializer_list>

namespace {

// Times are stored as milliseconds since the epoch: compact and ordered as numbers.
qint64 stamp(const QDateTime &time)
{
    return time.toMSecsSinceEpoch();
}
QDateTime fromStamp(const QVariant &value)
{
    // A null or missing value reads as 0, the epoch itself.
    return QDateTime::fromMSecsSinceEpoch(value.toLongLong(), Qt::UTC);
}

// Prepares and runs `sql` with `values` bound in order; throws on failure.
QSqlQuery run(const QString &connection, const QString &sql, std::initializer_list<QVariant> values = {})
{
    // Passing false takes the connection as it stands rather than opening it here; `open` has
    // already connected it.
    QSqlQuery query(QSqlDatabase::database(connection, false));
    // Every caller walks the rows once in order, so Qt need not keep them for going back.
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    // A failed prepare and a failed exec both end here, with the driver's own message.
    if (!ok)
        throw FileCacheError(QStringLiteral("File cache index: %1").arg(query.lastError().text()));
    return query;
}

// Column order is fixed: 0 key, 1 file, 2 size, 3 stored_at.
QList<FileCacheIndex::KeyedFile> keyedFiles(QSqlQuery query)
{
    QList<FileCacheIndex::KeyedFile> result;
    while (query.next())
        result.append({ query.value(0).toString(), query.value(1).toString(), query.value(2).toLongLong(),
            fromStamp(query.value(3)) });
    return result;
}

} // namespace

FileCacheIndex::FileCacheIndex()
    : m_connection(SqliteFile::uniqueConnectionName(QStringLiteral("FileCacheIndex")))
{
}

FileCacheIndex::FileCacheIndex(const QString &databasePath) : FileCacheIndex()
{
    const bool onDisk = SqliteFile::openOrRebuild(m_connection, databasePath,
        QStringLiteral("File cache index"), [this](const QString &name) { return open(name); });
    // An index kept in memory leaves the path empty, so `isOnDisk` is false and
    // `anotherConnection` returns nullptr.
    if (onDisk)
        m_databasePath = databasePath;
}

std::unique_ptr<FileCacheIndex> FileCacheIndex::anotherConnection() const
{
    if (m_databasePath.isEmpty())
        return nullptr;
    // Plain new, since std::make_unique cannot reach the private constructor.
    std::unique_ptr<FileCacheIndex> other(new FileCacheIndex());
    other->m_databasePath = m_databasePath;
    // Any problem gives nullptr; unlike the constructor there is no rebuild.
    if (!other->open(m_databasePath).isEmpty())
        return nullptr;
    return other;
}

FileCacheIndex::~FileCacheIndex()
{
    SqliteFile::disconnect(m_connection);
}

QString FileCacheIndex::open(const QString &databaseName)
{
    if (const QString problem = SqliteFile::connect(m_connection, databaseName); !problem.isEmpty())
        return problem;
    try {
        // A file of garbage opens fine; the first statement is what finds it out.
        if (!isIntact())
            return QStringLiteral("integrity check failed");
        // The write-ahead log lets a commit skip the sync of the whole database: a lost
        // last commit only leaves a stray file, which the cache removes on its next start.
        run(m_connection, QStringLiteral("PRAGMA journal_mode=WAL"));
        run(m_connection, QStringLiteral("PRAGMA synchronous=NORMAL"));
        run(m_connection,
            QStringLiteral("CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY, file TEXT NOT NULL, "
                           "stored_at INTEGER NOT NULL, valid_until INTEGER NOT NULL, "
                           "last_used INTEGER NOT NULL, size INTEGER NOT NULL)"));
        run(m_connection,
            QStringLiteral("CREATE INDEX IF NOT EXISTS entries_last_used ON entries (last_used)"));
        // A table left by some other layout is as good as corrupt.
        run(m_connection,
            QStringLiteral("SELECT key, file, stored_at, valid_until, last_used, size FROM entries LIMIT 1"));
    } catch (const FileCacheError &error) {
        // Any failing statement becomes the returned problem text, so `open` never throws to its
        // caller.
        return error.message();
    }
    return {};
}

bool FileCacheIndex::isIntact() const
{
    QSqlQuery check = run(m_connection, QStringLiteral("PRAGMA quick_check"));
    // Only a first row reading exactly "ok" counts as intact; any other row, or none, does not.
    return check.next() && check.value(0).toString() == QLatin1String("ok");
}

std::optional<FileCacheEntry> FileCacheIndex::find(const QString &key) const
{
    QSqlQuery query = run(m_connection,
        QStringLiteral("SELECT file, stored_at, valid_until, last_used, size FROM entries WHERE key = ?"),
        { key });
    // `key` is the primary key, so there is at most one row.
    if (!query.next())
        return std::nullopt;
    return FileCacheEntry { query.value(0).toString(), fromStamp(query.value(1)), fromStamp(query.value(2)),
        fromStamp(query.value(3)), query.value(4).toLongLong() };
}

void FileCacheIndex::store(const QString &key, const FileCacheEntry &entry)
{
    // REPLACE deletes the old row and inserts a new one with a fresh rowid, which the LRU
    // tie-break below relies on.
    run(m_connection,
        QStringLiteral("INSERT OR REPLACE INTO entries (key, file, stored_at, valid_until, last_used, size) "
                       "VALUES (?, ?, ?, ?, ?, ?)"),
        { key, entry.fileName, stamp(entry.storedAt), stamp(entry.validUntil), stamp(entry.lastUsed),
            entry.size });
}

void FileCacheIndex::touch(const QString &key, const QDateTime &when)
{
    // An unknown key matches no row and is not an error.
    run(m_connection, QStringLiteral("UPDATE entries SET last_used = ? WHERE key = ?"), { stamp(when), key });
}

void FileCacheIndex::remove(const QString &key)
{
    run(m_connection, QStringLiteral("DELETE FROM entries WHERE key = ?"), { key });
}

// With 205 rows and `keep` 200, OFFSET 200 skips the 200 most recent and LIMIT -1 (no limit)
// returns the 5 oldest; `keep` 0 returns every row.
QList<FileCacheIndex::KeyedFile> FileCacheIndex::leastRecentlyUsedBeyond(int keep) const
{
    // Among equal use times the later write counts as more recent (REPLACE renews rowid).
    return keyedFiles(run(m_connection,
        QStringLiteral("SELECT key, file, size, stored_at FROM entries ORDER BY last_used DESC, rowid DESC "
                       "LIMIT -1 OFFSET ?"),
        { keep }));
}

QList<FileCacheIndex::KeyedFile> FileCacheIndex::unusedSince(const QDateTime &when) const
{
    // Strictly before: an entry last used exactly at `when` is kept.
    return keyedFiles(run(m_connection,
        QStringLiteral("SELECT key, file, size, stored_at FROM entries WHERE last_used < ?"),
        { stamp(when) }));
}

QList<FileCacheIndex::KeyedFile> FileCacheIndex::all() const
{
    return keyedFiles(run(m_connection, QStringLiteral("SELECT key, file, size, stored_at FROM entries")));
}
