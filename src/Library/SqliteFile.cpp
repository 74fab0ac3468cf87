#include "SqliteFile.h"

#include "Console.h"

#include <QFile>

namespace SqliteFile {

bool openOrRebuild(const QString &path, const QString &name,
    const std::function<QString(const QString &)> &open, const std::function<void()> &close)
{
    const QString problem = open(path);
    if (problem.isEmpty())
        return true;
    Console::line(QStringLiteral("%1 %2 was unreadable (%3); starting a new one").arg(name, path, problem));
    close();
    // SQLite's side files belong to the broken file and would confuse the new one.
    for (const char *suffix : { "", "-journal", "-wal", "-shm" })
        QFile::remove(path + QLatin1String(suffix));
    const QString again = open(path);
    if (again.isEmpty())
        return true;
    Console::line(
        QStringLiteral("%1 %2 cannot be written (%3); keeping it in memory").arg(name, path, again));
    close();
    open(QStringLiteral(":memory:"));
    return false;
}

} // namespace SqliteFile
