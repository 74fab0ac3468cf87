#pragma once
#include <QString>

class QObject;

#include <functional>

// SQLite files of the app's own (the file cache's index, the playback positions) that must
// open whatever state the disk left them in.
namespace SqliteFile {

// A connection name no other connection of the process has, beginning with `owner`.
QString uniqueConnectionName(const QString &owner);
// Opens `databaseName` (a path, or ":memory:") as `connection`; empty on success, else what
// went wrong. A file of garbage opens fine: the first statements are what find it out.
QString connect(const QString &connection, const QString &databaseName);
// Closes `connection` and forgets its name.
void disconnect(const QString &connection);
// Deletes `store` (an application-wide owner of connections, some on threads of its own)
// as the application object goes, before Qt removes the connections still open: removing
// them under a thread that still uses one crashes.
void deleteBeforeConnectionsClose(QObject *store);

// Opens `path` through `open`, which answers what went wrong (empty when nothing did). A file
// that SQLite reports corrupt (or no database) is removed with its side files and made anew;
// any other failure (a lock, a read-only folder, a full disk) keeps the file as it is, and a
// database in memory stands in for this run, as when the new file cannot be made. `open`
// works on `connection`, which is disconnected before each new try. `name` begins the
// console lines ("File cache index"). Answers whether the file on disk is the one open.
bool openOrRebuild(const QString &connection, const QString &path, const QString &name,
    const std::function<QString(const QString &)> &open);

} // namespace SqliteFile
