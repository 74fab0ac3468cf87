/*
 * Writes and reads small JSON manifests, one per cached file in a `keys` subfolder, holding the
 * key, size and times of that file, and uses them to take back files the index has lost.
 * `reconcile` first gathers every file name the index knows. It then re-indexes each manifest
 * whose file is present at the recorded size and whose key has no row. Only while the index is on
 * disk does it delete manifests and files that no row accounts for. A failing index query stops it
 * before the sweep of stray files.
 */
#include "FileCacheManifest.h"

#include "Console.h"
#include "FileCache.h"
#include "FileCacheIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

const QString keysFolder = QStringLiteral("keys");
// A cached file `ab12` has its manifest at `keys/ab12.json`.
const QString suffix = QStringLiteral(".json");

std::optional<FileCacheManifest> readManifest(const QString &path)
{
    QFile file(path);
    // The size is checked before opening, and the read is capped at maxBytes too.
    if (file.size() > FileCacheManifest::maxBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return FileCacheManifest::parse(file.read(FileCacheManifest::maxBytes));
}

} // namespace

QByteArray FileCacheManifest::toJson() const
{
    return QJsonDocument(QJsonObject { { QStringLiteral("key"), key }, { QStringLiteral("size"), size },
                             { QStringLiteral("stored_at"), storedAt.toMSecsSinceEpoch() },
                             { QStringLiteral("valid_until"), validUntil.toMSecsSinceEpoch() } })
        .toJson(QJsonDocument::Compact);
}

std::optional<FileCacheManifest> FileCacheManifest::parse(const QByteArray &json)
{
    if (json.size() > maxBytes)
        return std::nullopt;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    const QJsonValue key = root.value(QStringLiteral("key"));
    const QJsonValue size = root.value(QStringLiteral("size"));
    const QJsonValue storedAt = root.value(QStringLiteral("stored_at"));
    const QJsonValue validUntil = root.value(QStringLiteral("valid_until"));
    // `toInteger(-1)` yields -1 for a fractional size, so a size like 1.5 is refused along with
    // negative ones.
    if (!key.isString() || key.toString().isEmpty() || key.toString().size() > maxKeyLength
        || !size.isDouble() || size.toInteger(-1) < 0 || !storedAt.isDouble() || !validUntil.isDouble())
        return std::nullopt;
    return FileCacheManifest { key.toString(), size.toInteger(),
        QDateTime::fromMSecsSinceEpoch(storedAt.toInteger(), Qt::UTC),
        QDateTime::fromMSecsSinceEpoch(validUntil.toInteger(), Qt::UTC) };
}

QString FileCacheManifest::pathFor(const QString &filePath)
{
    const QFileInfo file(filePath);
    // For example "/cache/ab12" maps to "/cache/keys/ab12.json".
    return file.path() + QLatin1Char('/') + keysFolder + QLatin1Char('/') + file.fileName() + suffix;
}

void FileCacheManifest::removeWithFile(const QString &filePath)
{
    QFile::remove(filePath);
    QFile::remove(pathFor(filePath));
}

namespace FileCacheRecovery {

void reconcile(FileCacheIndex &index, const QString &folder, const QString &keep)
{
    QSet<QString> known;
    try {
        for (const auto &entry : index.all())
            known.insert(entry.fileName);
    } catch (const FileCacheError &error) {
        // Without the list every file would look stray; better to keep them all.
        Console::line(error.message());
        // Nothing has been deleted yet at this point.
        return;
    }
    const QDir files(folder);
    const QDir keys(files.filePath(keysFolder));
    int takenBack = 0;
    // Only `.json` names count here; cutting the suffix off gives the cached file's name.
    for (const QString &name : keys.entryList({ QLatin1Char('*') + suffix }, QDir::Files)) {
        const QString fileName = name.chopped(suffix.size());
        if (known.contains(fileName))
            continue;
        const std::optional<FileCacheManifest> manifest = readManifest(keys.filePath(name));
        const QFileInfo file(files.filePath(fileName));
        try {
            // Refused are an unreadable manifest, a missing or non-regular file, a symlink, a size
            // mismatch, and a key the index already holds, whose row wins.
            if (!manifest || !file.isFile() || file.isSymLink() || file.size() != manifest->size
                || index.find(manifest->key)) {
                if (index.isOnDisk())
                    FileCacheManifest::removeWithFile(file.filePath());
                continue;
            }
            index.store(manifest->key,
                { fileName, manifest->storedAt, manifest->validUntil, QDateTime::currentDateTimeUtc(),
                    manifest->size });
            // Recording it here keeps the sweep below from deleting the file just restored.
            known.insert(fileName);
            ++takenBack;
        } catch (const FileCacheError &error) {
            Console::line(error.message());
            // Returning here also skips the sweep, so a half-read index deletes nothing more.
            return;
        }
    }
    if (takenBack > 0)
        Console::line(QStringLiteral("File cache: %1 saved files taken back into the index").arg(takenBack));
    // An index in memory may lack rows the file on disk still has, so nothing is deleted.
    if (!index.isOnDisk())
        return;
    // Temporary files of manifests whose writer died.
    for (const QString &name : keys.entryList(QDir::Files | QDir::Hidden)) {
        if (!name.endsWith(suffix))
            QFile::remove(keys.filePath(name));
    }
    // `QDir::Files` leaves out the `keys` folder itself; names starting with `keep` are spared
    // from the sweep.
    for (const QString &name : files.entryList(QDir::Files | QDir::Hidden)) {
        if (!known.contains(name) && !name.startsWith(keep))
            QFile::remove(files.filePath(name));
    }
}

} // namespace FileCacheRecovery
