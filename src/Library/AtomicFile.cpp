/*
 * Replaces a file's contents through a hidden temporary file in the same folder: replace() first
 * deletes temporary files that earlier runs left for the same path, then creates, writes, syncs,
 * size-checks, closes and renames the new file, and finally syncs the folder. Each failing step
 * before the rename deletes the temporary file and returns an Outcome naming the step, the path
 * and the system's reason. A single observer, shared by every replace() in the process, is told
 * after each step that changes the disk.
 */
#include "AtomicFile.h"

#include "Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicFile {
namespace {

// Temporary names take the shape "." + file name + ".tmp-" + six characters from mkostemp, so
// "settings.ini" gets ".settings.ini.tmp-XXXXXX"; removeLeftovers matches the same shape, so the
// two must change together.
const QLatin1String temporaryMark(".tmp-");

std::function<void(Step)> &stepObserver()
{
    static std::function<void(Step)> observer;
    return observer;
}

void reached(Step step)
{
    if (stepObserver())
        stepObserver()(step);
}

Outcome failure(const QString &path, const QString &step, int error)
{
    Outcome outcome;
    outcome.error = QStringLiteral("%1 %2: %3").arg(step, path, QString::fromLocal8Bit(std::strerror(error)));
    // EFBIG is the process's file size limit, which to the writer is a disk that is full.
    outcome.diskFull = error == ENOSPC || error == EDQUOT || error == EFBIG;
    return outcome;
}

// A write may take fewer bytes than asked, so it loops until all are written. A signal
// interrupting it is retried. A return of zero is turned into ENOSPC, so the caller reports a full
// disk.
bool writeAll(int descriptor, const QByteArray &data)
{
    const char *next = data.constData();
    qint64 left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(descriptor, next, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = ENOSPC;
            return false;
        }
        next += written;
        left -= written;
    }
    return true;
}

// Temporary files of earlier runs that died while writing `path`.
void removeLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QDir folder = target.absoluteDir();
    // For "settings.ini" the pattern is ".settings.ini.tmp-*"; QDir::Hidden is needed because the
    // name starts with a dot.
    const QString pattern = QLatin1Char('.') + target.fileName() + temporaryMark + QLatin1Char('*');
    for (const QString &name : folder.entryList({ pattern }, QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder.filePath(name));
}

} // namespace

Outcome replace(const QString &path, const QByteArray &data)
{
    removeLeftovers(path);
    const QFileInfo target(path);
    // The temporary file lies in the target's own folder, so that the rename below stays on one
    // file system and swaps the entry in a single step.
    QByteArray temporary = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName()
        + temporaryMark + QStringLiteral("XXXXXX"));
    // mkostemp creates the file with mode 0600.
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0)
        return failure(path, QStringLiteral("Cannot create a file beside"), errno);
    reached(Step::Created);
    // errno is saved before close and unlink, which may overwrite it and would otherwise change
    // the reported reason.
    const auto giveUp = [&](const QString &step) {
        const int error = errno;
        ::close(descriptor);
        ::unlink(temporary.constData());
        return failure(path, step, error);
    };
    if (!writeAll(descriptor, data))
        return giveUp(QStringLiteral("Cannot write"));
    // A disk that ran out of room may say so only here.
    if (::fsync(descriptor) != 0)
        return giveUp(QStringLiteral("Cannot flush"));
    struct stat written { };
    if (::fstat(descriptor, &written) != 0)
        return giveUp(QStringLiteral("Cannot check"));
    // A file shorter than the data is reported as a full disk, because errno is set to ENOSPC
    // before giving up.
    if (written.st_size != data.size()) {
        errno = ENOSPC;
        return giveUp(QStringLiteral("Short write of"));
    }
    if (::close(descriptor) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failure(path, QStringLiteral("Cannot close"), error);
    }
    reached(Step::Synced);
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        return failure(path, QStringLiteral("Cannot rename into"), error);
    }
    reached(Step::Renamed);
    // The new contents are in place; only their surviving a power cut is in doubt.
    if (!syncToDisk(target.absolutePath()))
        Console::line(QStringLiteral("Cannot flush the folder of %1 to the disk").arg(path));
    reached(Step::FolderSynced);
    return {};
}

void setStepObserver(std::function<void(Step)> observer)
{
    stepObserver() = std::move(observer);
}

bool syncToDisk(const QString &path)
{
    // Opened read-only, so the same call works for a folder as for a file.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

} // namespace AtomicFile
