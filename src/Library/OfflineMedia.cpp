/*
 * Picks where media plays from and manages its stored copies. Online, the address from the record
 * is used; offline, a file from the cache is used. Saving goes through the download manager, and
 * removal clears both the cached file and any partial download.
 */
#include "OfflineMedia.h"

#include "DownloadManager.h"
#include "FileCache.h"
#include "RestClient.h"
#include "WebUrl.h"

namespace OfflineMedia {

QCoro::Task<std::optional<QUrl>> source(QString address)
{
    const RestClient client;
    // Connectivity is checked on each call. While online the cache is not consulted, so an address
    // with no valid web URL yields nullopt.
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

// Only a failed remote source falls back to the stored copy; a local file that fails gives nullopt
// and ends the chain.
std::optional<QUrl> fallback(const QUrl &failed, const QString &address)
{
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

QCoro::Task<QString> save(QString address)
{
    // This is checked before any download starts, and the throw happens inside the coroutine, so
    // the caller that awaits it receives the error.
    if (!stream(address).isValid())
        throw SaveError(SaveError::Failed, QStringLiteral("Not a web address: ") + address);
    DownloadManager *downloads = DownloadManager::instance();
    const QString file = co_await downloads->save(address);
    co_return file;
}

void cancelSave(const QString &address)
{
    DownloadManager::instance()->cancel(address);
}

bool remove(const QString &address)
{
    FileCache::instance().remove(address);
    DownloadManager::instance()->discardPart(address);
    // The result is read back from the cache after both removals, so true means the address is no
    // longer stored.
    return !isStored(address);
}

} // namespace OfflineMedia
