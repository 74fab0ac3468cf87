#pragma once
#include <QString>

#include <functional>

// SQLite files of the app's own (the file cache's index, the playback positions) that must
// open whatever state the disk left them in.
namespace SqliteFile {

// Opens `path` through `open`, which answers what went wrong (empty when nothing did). An
// unreadable file is removed with SQLite's side files and made anew; when that fails too,
// `close` is called and a database in memory stands in. `name` begins the console lines
// ("File cache index"). Answers whether the file on disk is the one open.
bool openOrRebuild(const QString &path, const QString &name,
    const std::function<QString(const QString &)> &open, const std::function<void()> &close);

} // namespace SqliteFile
