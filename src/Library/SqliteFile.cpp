#include "SqliteFile.h"

#include "Console.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>

#include <atomic>

namespace SqliteFile {

QString uniqueConnectionName(const QString &owner)
{
    static std::atomic<int> counter { 0 };
    return QStringLiteral("%1-%2").arg(owner).arg(++counter);
}

QString connect(const QString &connection, const QString &databaseName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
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

bool openOrRebuild(const QString &connection, const QString &path, const QString &name,
    const std::function<QString(const QString &)> &open)
{
    const QString problem = open(path);
    if (problem.isEmpty())
        return true;
    Console::line(QStringLiteral("%1 %2 was unreadable (%3); starting a new one").arg(name, path, problem));
    disconnect(connection);
    // SQLite's side files belong to the broken file and would confuse the new one.
    for (const char *suffix : { "", "-journal", "-wal", "-shm" })
        QFile::remove(path + QLatin1String(suffix));
    const QString again = open(path);
    if (again.isEmpty())
        return true;
    Console::line(
        QStringLiteral("%1 %2 cannot be written (%3); keeping it in memory").arg(name, path, again));
    disconnect(connection);
    open(QStringLiteral(":memory:"));
    return false;
}

} // namespace SqliteFile
