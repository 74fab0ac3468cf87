/*
 * Decides where a media address is played from and keeps its stored copies. source() checks the
 * connection and prefers the stream; otherwise it uses the copy the file cache holds under the
 * same address, and fallback() offers that copy after a stream fails. Saving remembers the title
 * first and then leaves the download to DownloadManager. Listing and removing keep
 * SavedMediaTitles in step with what the cache and the downloads still hold.
 */
#include "OfflineMedia.h"

#include "DownloadManager.h"
#include "Library/AppSettings.h"
#include "Library/FileCache.h"
#include "Library/ResponseCache.h"
#include "Library/RestClient.h"
#include "Library/WebUrl.h"
#include "SavedMediaTitles.h"

#include <QStorageInfo>

namespace OfflineMedia {

QCoro::Task<std::optional<QUrl>> source(QString address)
{
    const RestClient client;
    // While online, an address that is no usable stream gives nullopt; the stored copy is not
    // tried.
    const bool online = co_await client.checkInternetConnection();
    if (online) {
        const QUrl remote = stream(address);
        if (remote.isValid())
            co_return remote;
        co_return std::nullopt;
    }
    co_return storedCopy(address);
}

QUrl stream(const QString &address)
{
    return WebUrl::fromRecord(address);
}

std::optional<QUrl> storedCopy(const QString &address)
{
    if (const std::optional<QString> file = FileCache::instance().getCached(address))
        return QUrl::fromLocalFile(*file);
    return std::nullopt;
}

std::optional<QUrl> fallback(const QUrl &failed, const QString &address)
{
    // When the local file is what failed, handing it back would only fail again.
    if (failed.isLocalFile())
        return std::nullopt;
    return storedCopy(address);
}

bool isStored(const QString &address)
{
    return FileCache::instance().getCached(address).has_value();
}

QSet<QString> storedAmong(const QStringList &addresses)
{
    return FileCache::instance().cachedAmong(addresses);
}

QList<StoredCopy> storedCopies()
{
    const QString api = AppSettings::instance().baseUrl;
    QList<StoredCopy> copies;
    // Addresses that DownloadManager reports progress for start out among the kept titles, so a
    // save still under way keeps its title.
    QStringList titled = DownloadManager::instance()->progress().keys();
    for (const FileCache::StoredFile &file : FileCache::instance().storedFiles()) {
        // Answers kept by the response cache live in the same cache, so they are left out of both
        // the list and the kept titles.
        if (ResponseCache::isAnswerKey(file.key, api))
            continue;
        copies.append({ file.key, file.size, file.storedAt });
        titled.append(file.key);
    }
    SavedMediaTitles::keepOnly(titled);
    return copies;
}

qint64 freeSpace()
{
    const QStorageInfo disk(FileCache::instance().folder());
    // The result is -1 when the folder's disk is invalid or not ready.
    return disk.isValid() && disk.isReady() ? disk.bytesAvailable() : -1;
}

QCoro::Task<QString> save(QString address, QString title)
{
    // This check comes before the title is remembered, so an unusable address leaves no title
    // behind.
    if (!stream(address).isValid())
        throw SaveError(SaveError::Failed, QStringLiteral("Not a web address: ") + address);
    SavedMediaTitles::remember(address, title);
    DownloadManager *downloads = DownloadManager::instance();
    const QString file = co_await downloads->save(address);
    co_return file;
}

void cancelSave(const QString &address)
{
    DownloadManager::instance()->cancel(address);
}

QString titleOf(const QString &address)
{
    return SavedMediaTitles::of(address);
}

bool remove(const QString &address)
{
    FileCache::instance().remove(address);
    DownloadManager::instance()->discardPart(address);
    // Success is judged by looking again afterwards, not by what the removal calls report.
    const bool removed = !isStored(address);
    // While a download of the address still runs it will produce a copy, so its title is kept for
    // that copy.
    if (removed && !DownloadManager::instance()->isRunning(address))
        SavedMediaTitles::forget(address);
    return removed;
}

} // namespace OfflineMedia
