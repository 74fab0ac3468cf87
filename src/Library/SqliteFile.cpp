#include "SqliteFile.h"

#include "Console.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <atomic>
#include <mutex>

namespace SqliteFile {

namespace {

QMutex storesMutex;
QList<QPointer<QObject>> &storesToDelete()
{
    static QList<QPointer<QObject>> stores;
    return stores;
}

void deleteStores()
{
    QList<QPointer<QObject>> stores;
    {
        const QMutexLocker lock(&storesMutex);
        stores.swap(storesToDelete());
    }
    for (auto store = stores.crbegin(); store != stores.crend(); ++store)
        delete store->data();
}

// Qt removes the SQL connections still open in a clean-up routine of the application object,
// which it adds with the first connection; routines added later run first. Added right after
// that first connection, this one deletes the stores before, while their threads still run.
void deleteStoresBeforeQtClosesConnections()
{
    static std::once_flag added;
    std::call_once(added, [] { qAddPostRoutine(deleteStores); });
}

} // namespace

void deleteBeforeConnectionsClose(QObject *store)
{
    const QMutexLocker lock(&storesMutex);
    storesToDelete().append(store);
}

QString uniqueConnectionName(const QString &owner)
{
    static std::atomic<int> counter { 0 };
    return QStringLiteral("%1-%2").arg(owner).arg(++counter);
}

QString connect(const QString &connection, const QString &databaseName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    deleteStoresBeforeQtClosesConnections();
    db.setDatabaseName(databaseName);
    return db.open() ? QString() : db.lastError().text();
}

void disconnect(const QString &connection)
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
}

namespace {

// SQLite's own verdict on the file at `path`, from a connection of its own that only reads:
// true only when SQLite says the file is damaged (SQLITE_CORRUPT) or is no database
// (SQLITE_NOTADB). A file that cannot be opened or read at all (a lock, a read-only folder, a
// full disk, no permission) is unreadable, not corrupt.
bool isCorrupt(const QString &path)
{
    constexpr int sqliteCorrupt = 11;
    constexpr int sqliteNotADatabase = 26;
    const QString connection = uniqueConnectionName(QStringLiteral("SqliteFileCheck"));
    bool corrupt = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open()) {
            QSqlQuery check(db);
            if (check.exec(QStringLiteral("PRAGMA quick_check"))) {
                corrupt = !check.next() || check.value(0).toString() != QLatin1String("ok");
            } else {
                // Extended codes carry the primary code in their low byte.
                const int code = check.lastError().nativeErrorCode().toInt() & 0xff;
                corrupt = code == sqliteCorrupt || code == sqliteNotADatabase;
            }
        }
    }
    disconnect(connection);
    return corrupt;
}

bool keepInMemory(const QString &connection, const std::function<QString(const QString &)> &open)
{
    disconnect(connection);
    open(QStringLiteral(":memory:"));
    return false;
}

} // namespace

bool openOrRebuild(const QString &connection, const QString &path, const QString &name,
    const std::function<QString(const QString &)> &open)
{
    const QString problem = open(path);
    if (problem.isEmpty())
        return true;
    // Only a file SQLite calls damaged is replaced: one that merely cannot be read now still
    // holds what was stored, and is there again for the next run.
    if (!isCorrupt(path)) {
        Console::line(QStringLiteral("%1 %2 cannot be opened (%3); keeping it in memory for this run")
                          .arg(name, path, problem));
        return keepInMemory(connection, open);
    }
    Console::line(QStringLiteral("%1 %2 is corrupt (%3); starting a new one").arg(name, path, problem));
    disconnect(connection);
    // SQLite's side files belong to the broken file and would confuse the new one.
    for (const char *suffix : { "", "-journal", "-wal", "-shm" })
        QFile::remove(path + QLatin1String(suffix));
    const QString again = open(path);
    if (again.isEmpty())
        return true;
    Console::line(
        QStringLiteral("%1 %2 cannot be written (%3); keeping it in memory").arg(name, path, again));
    return keepInMemory(connection, open);
}

} // namespace SqliteFile
