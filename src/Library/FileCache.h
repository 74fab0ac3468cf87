#pragma once
#include <QCoroTask>
#include <QDateTime>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

class FileCacheIndex;
class FileCacheWriter;
struct FileCacheEntry;

// A download that failed, a file that could not be written or an index that could not be
// read, with a message fit for a console line.
class FileCacheError : public std::runtime_error {
public:
    explicit FileCacheError(const QString &message) : std::runtime_error(message.toStdString()) { }
    QString message() const { return QString::fromStdString(what()); }
};

// The one store for everything downloaded by URL: response bodies, offline videos and
// podcast copies. An SQLite index (key, file name, stored-at, valid-until, last-used,
// size) beside the files in the app's cache folder.
//
// At most 200 entries: the least recently used beyond that, and entries unused for 30
// days, are removed by a clean-up that runs at start and after writes, off the caller's
// path; so are parts of downloads untouched for 7 days.
// Index writes (and the files of putInBackground) go to a writer thread, in order; reads
// stay on the caller's thread and wait for a write of their own key still under way.
// A file is written under a temporary name, flushed to the disk and renamed into place
// before its index row is committed, so a half-written download never counts; a file
// whose size is not the one recorded is no entry. An index that cannot be opened is never
// fatal: rebuilt only when SQLite finds it corrupt, else kept in memory for the run; either
// way the saved files it lost are taken back (FileCacheManifest), and nothing is deleted
// while the index on disk cannot be read.
//
// Used on the thread that made it. Files are named at random, never after their URL.
class FileCache : public QObject {
    Q_OBJECT
public:
    static constexpr int maxEntries = 200;
    static constexpr std::chrono::hours unusedLifetime { 24 * 30 };
    static constexpr std::chrono::seconds defaultValidity { 7 * 24 * 3600 };
    static constexpr std::chrono::hours unusedPartLifetime { 24 * 7 };

    // The steps of adopt() that leave the disk in a new state, in order.
    enum class AdoptStep { Synced, Renamed, Indexed };

    // The app's cache, in QStandardPaths::CacheLocation. Belongs to the application object.
    static FileCache &instance();
    explicit FileCache(const QString &folder, QObject *parent = nullptr);
    // Downloads still running are aborted; their callers get a FileCacheError.
    ~FileCache() override;

    // Tests move time forward through this.
    void setClock(std::function<QDateTime()> clock);
    // Called after each step of adopt(); tests stop the process there.
    void setAdoptObserver(std::function<void(AdoptStep)> observer);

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
    // The keys among `keys` that getCached would find, marked as used like there, from one
    // read of the index: a screen that lists thousands of videos asks once, not per row.
    QSet<QString> cachedAmong(const QStringList &keys);
    // The file of an entry while it is valid; nullopt when there is none or it is stale.
    std::optional<QString> getValid(const QString &key);
    // When the entry under `key` was last stored; nullopt when there is none. Does not count
    // as a use.
    std::optional<QDateTime> storedAt(const QString &key);

    // An entry as an overview of the cache lists it.
    struct StoredFile {
        QString key;
        QString path;
        qint64 size = 0;
        QDateTime storedAt;
    };
    // Every entry whose file is whole, from one read of the index; none counts as used.
    QList<StoredFile> storedFiles();
    // Where the files live; the free space that matters is that of this folder's disk.
    QString folder() const { return m_folder; }
    // Moves the finished file at `path` (on the cache's disk, e.g. under partsFolder())
    // into the cache under `key`, valid for `validity` from now, replacing any entry. The
    // file is flushed to the disk before the rename, and the rename before the index row.
    // Throws FileCacheError when it cannot be moved or indexed; the file is then removed.
    QString adopt(const QString &key, const QString &path, std::chrono::seconds validity);
    // Where downloads that stream outside download() keep their unfinished files, beside
    // the cache's own files so that adopt() is a rename.
    QString partsFolder() const;
    // Stores `data` under `key`, valid for `validity` from now, replacing any entry.
    // Throws FileCacheError when it cannot be written.
    QString put(const QString &key, const QByteArray &data, std::chrono::seconds validity);
    // The same on the writer thread, so that the caller's thread never waits for the disk.
    // A read of `key` made before it is done waits for it; the future holds the
    // FileCacheError of a write that failed.
    QFuture<void> putInBackground(const QString &key, const QByteArray &data, std::chrono::seconds validity);
    // Waits until every write asked for so far is done; what follows them (their console
    // lines) still comes through the event loop.
    void waitForWrites();
    void remove(const QString &key);

    // Validity from a "cache-control" header value: max-age, 7 days when absent,
    // "no-cache" stale at once; a later positive max-age wins.
    static std::chrono::seconds validityFrom(const QByteArray &cacheControl);

    // Removes entries unused for `unusedLifetime`, then the least recently used beyond
    // `maxEntries`, then parts untouched for `unusedPartLifetime`. Runs by itself at start
    // and after writes; public for tests.
    void cleanUp();

private:
    QString pathOf(const QString &fileName) const;
    // Whether the file of an entry is there with the size recorded for it.
    bool isWhole(const QString &fileName, qint64 size) const;
    // The entry under `key` if its file is still there whole; any other row is dropped.
    std::optional<FileCacheEntry> existing(const QString &key);
    // The file of `entry`, marked as used now.
    QString use(const QString &key, const FileCacheEntry &entry);
    // Marks `keys` as used now, on the writer thread: a read need not wait for that.
    void touchLater(const QStringList &keys);
    // Waits for the write of `key` that putInBackground started, if one is still under way.
    void waitForWriteOf(const QString &key);
    // Indexes `fileName`, already in place, under `key`; the file is removed if that fails.
    QString record(const QString &key, const QString &fileName, qint64 size, std::chrono::seconds validity);
    void forget(const QString &key, const QString &fileName);
    void scheduleCleanUp();

    QString m_folder;
    // Read on the caller's thread; written only through m_writer, which is closed first.
    std::unique_ptr<FileCacheIndex> m_index;
    std::unique_ptr<FileCacheWriter> m_writer;
    // Writes of putInBackground by key, until a read of the key has waited for them.
    QHash<QString, QFuture<void>> m_pendingWrites;
    std::function<QDateTime()> m_clock;
    std::function<void(AdoptStep)> m_adoptObserver;
    bool m_cleanUpScheduled = false;
    // Downloads hold a weak reference: once it expires, the cache they belong to is gone.
    std::shared_ptr<int> m_lifetime;
};
