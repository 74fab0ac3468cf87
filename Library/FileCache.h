#pragma once
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

// The one store for everything downloaded by URL: response bodies, offline videos and
// podcast copies. An SQLite index (key, file name, stored-at, valid-until, last-used,
// size) beside the files in the app's cache folder.
//
// At most 200 entries: the least recently used beyond that, and entries unused for 30
// days, are removed by a clean-up that runs after writes, off the caller's path.
// A file is written under a temporary name and renamed into place before its index row
// is committed, so a half-written download never counts. An index that cannot be opened
// is rebuilt with a console line, never fatal.
class FileCache : public QObject {
    Q_OBJECT
public:
    static constexpr int maxEntries = 200;
    static constexpr std::chrono::hours unusedLifetime { 24 * 30 };
    static constexpr std::chrono::seconds defaultValidity { 7 * 24 * 3600 };

    // The app's cache, in QStandardPaths::CacheLocation.
    static FileCache &instance();
    explicit FileCache(const QString &folder, QObject *parent = nullptr);
    ~FileCache() override;

    // Tests move time forward through this.
    void setClock(std::function<QDateTime()> clock);

    // The file of a valid entry at once; otherwise downloads `key` as a URL (no headers),
    // stores it with the validity of its "cache-control" header and returns the file.
    // Throws FileCacheError when the download fails.
    QCoro::Task<QString> getOrFetch(QString key);
    // Streams `url` to disk under `key`, reporting (received, total) as it goes; total is
    // -1 when unknown. Returns the stored file; throws FileCacheError on failure, leaving
    // no entry behind.
    QCoro::Task<QString> download(QUrl url, QString key, std::function<void(qint64, qint64)> progress = {});
    // The file of an entry, even a stale one; nullopt when there is none.
    std::optional<QString> getCached(const QString &key);
    // Stores `data` under `key`, valid for `validity` from now, replacing any entry.
    // Throws FileCacheError when it cannot be written.
    QString put(const QString &key, const QByteArray &data, std::chrono::seconds validity);
    void remove(const QString &key);

    // Validity from a "cache-control" header value: max-age, 7 days when absent,
    // "no-cache" stale at once; a later positive max-age wins.
    static std::chrono::seconds validityFrom(const QByteArray &cacheControl);
};
