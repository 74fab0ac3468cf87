#include "PrivateFiles.h"

#include "Console.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <sys/stat.h>

namespace PrivateFiles {
namespace {

// The folders hold a few hundred files; past this many the rest keeps its mode, and the
// folder above, closed already, still keeps others out.
constexpr int maxEntries = 20000;

constexpr QFileDevice::Permissions folderMode
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions fileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

void close(const QFileInfo &entry)
{
    if (entry.isSymLink())
        return;
    const QFileDevice::Permissions wanted = entry.isDir() ? folderMode : fileMode;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if ((entry.permissions() & others) && !QFile::setPermissions(entry.filePath(), wanted))
        Console::line(QStringLiteral("Cannot close %1 to other users").arg(entry.filePath()));
}

// `folder` and what is in it, depth first, within maxEntries.
void closeAll(const QString &folder, int &budget)
{
    const QFileInfo top(folder);
    if (!top.isDir() || top.isSymLink())
        return;
    close(top);
    QDirIterator entries(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
        QDirIterator::Subdirectories);
    while (entries.hasNext() && budget-- > 0) {
        entries.next();
        close(entries.fileInfo());
    }
}

} // namespace

void apply()
{
    ::umask(077);
    int budget = maxEntries;
    const QString organization = QCoreApplication::organizationName();
    for (const auto location : { QStandardPaths::AppDataLocation, QStandardPaths::CacheLocation,
             QStandardPaths::AppConfigLocation }) {
        const QFileInfo folder(QStandardPaths::writableLocation(location));
        // The organisation's folder holds the preferences file beside the app's folders;
        // it is ours only under our own name.
        const QFileInfo parent(folder.path());
        if (parent.fileName() == organization && !organization.isEmpty())
            close(parent);
        closeAll(folder.filePath(), budget);
    }
    const QFileInfo preferences(QStandardPaths::writableLocation(QStandardPaths::ConfigLocation) + u'/'
        + organization + u'/' + QCoreApplication::applicationName() + QStringLiteral(".conf"));
    if (!organization.isEmpty() && preferences.isFile())
        close(preferences);
}

} // namespace PrivateFiles
