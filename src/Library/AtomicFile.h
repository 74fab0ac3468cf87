#pragma once
#include <QByteArray>
#include <QString>

#include <functional>

// Replacing a small file so that a crash or a full disk never leaves it short or empty.
// QSaveFile is not enough: it ignores a failed sync, so on a full disk it can report
// success and leave a file of 0 bytes. Here every step is checked.
namespace AtomicFile {

struct Outcome {
    // Empty when the new contents are in place; else why the old file was kept.
    QString error;
    // The disk (or the process's file size limit) had no room: worth telling the user.
    bool diskFull = false;
    bool ok() const { return error.isEmpty(); }
};

// Writes `data` to a temporary file beside `path` (mode 0600), flushes it to the disk,
// checks that all of it is there, renames it over `path` and flushes the folder's entry.
// On failure `path` keeps its old contents and no temporary file stays behind.
Outcome replace(const QString &path, const QByteArray &data);

// The steps of replace() that leave the disk in a new state, in order: the temporary file
// made, written and synced, renamed over the old one, the folder synced.
enum class Step { Created, Synced, Renamed, FolderSynced };
// Called after each step of every replace(); tests stop the process there. Empty: none.
void setStepObserver(std::function<void(Step)> observer);

// Flushes a file, or a folder's entries, to the disk.
bool syncToDisk(const QString &path);

} // namespace AtomicFile
