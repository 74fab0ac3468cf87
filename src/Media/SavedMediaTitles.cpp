#include "SavedMediaTitles.h"

#include "Console.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStandardPaths>

#include <memory>

namespace {

// Hundreds of titles fit in a few kilobytes; a file past this was not written by us.
constexpr qint64 maxFileSize = 256 * 1024;

QString filePath()
{
    // Not inside the file cache's own folder, whose every file is one of its entries.
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
        + QStringLiteral("/saved-media-titles.ini");
}

QString keyOf(const QString &address)
{
    return QString::fromLatin1(QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The titles file, in its "titles" group; one that is too large is dropped first.
std::unique_ptr<QSettings> openTitles()
{
    const QString path = filePath();
    if (QFileInfo(path).size() > maxFileSize) {
        Console::line(
            QStringLiteral("The saved media titles in %1 are too large; they are dropped").arg(path));
        QFile::remove(path);
    }
    auto titles = std::make_unique<QSettings>(path, QSettings::IniFormat);
    titles->beginGroup(QStringLiteral("titles"));
    return titles;
}

// Writes the changes out now and says when they could not be: a full disk keeps the
// titles as they were.
void save(QSettings &titles)
{
    titles.sync();
    if (titles.status() != QSettings::NoError)
        Console::line(QStringLiteral("The saved media titles could not be written to ") + titles.fileName());
}

} // namespace

namespace SavedMediaTitles {

void remember(const QString &address, const QString &title)
{
    const QString shown = title.trimmed().left(maxLength);
    if (shown.isEmpty() || shown == QLatin1String("null"))
        return;
    const std::unique_ptr<QSettings> titles = openTitles();
    titles->setValue(keyOf(address), shown);
    save(*titles);
}

QString of(const QString &address)
{
    return openTitles()->value(keyOf(address)).toString().left(maxLength);
}

void forget(const QString &address)
{
    const std::unique_ptr<QSettings> titles = openTitles();
    titles->remove(keyOf(address));
    save(*titles);
}

void keepOnly(const QStringList &kept)
{
    QSet<QString> keys;
    for (const QString &address : kept)
        keys.insert(keyOf(address));
    const std::unique_ptr<QSettings> titles = openTitles();
    for (const QString &key : titles->childKeys()) {
        if (!keys.contains(key))
            titles->remove(key);
    }
    save(*titles);
}

} // namespace SavedMediaTitles
