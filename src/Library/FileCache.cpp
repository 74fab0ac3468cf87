#include "FileCache.h"

#include "AtomicFile.h"
#include "CacheControl.h"
#include "Console.h"
#include "FileCacheIndex.h"
#include "FileCacheManifest.h"
#include "FileCacheWriter.h"
#include "NetworkAccess.h"
#include "SqliteFile.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QUuid>

namespace {

const QString indexName = QStringLiteral("index.sqlite");

// How much of a download may wait in memory for the disk; the network is held back
// beyond that, so a slow disk never lets a video pile up in memory.
constexpr qint64 downloadBufferSize = 1024 * 1024;

// A fresh random name. The URL's suffix is kept when it is short and plain, so that a
// player or viewer that goes by the suffix recognises the file.
QString newFileName(const QString &key)
{
    const QString suffix = QFileInfo(QUrl(key).path()).suffix();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,5}$"));
    const QString name = QUuid::createUuid().toString(QUuid::Id128);
    return plain.match(suffix).hasMatch() ? name + QLatin1Char('.') + suffix.toLower() : name;
}

QString filePath(const QString &folder, const QString &fileName)
{
    return folder + QLatin1Char('/') + fileName;
}

// Writes `data` whole to `path`, or throws and leaves nothing there.
void writeWhole(const QString &path, const QByteArray &data)
{
    if (const AtomicFile::Outcome written = AtomicFile::replace(path, data); !written.ok())
        throw FileCacheError(written.error);
}

// Row first: a file without a row is only a stray, a row without its file is no entry.
void forgetIn(FileCacheIndex &index, const QString &key, const QString &path)
{
    index.remove(key);
    FileCacheManifest::removeWithFile(path);
}

// The writer's job that files `entry`, already in `folder`, under `key`, replacing (and
// deleting the file of) any earlier entry.
FileCacheWriter::Job indexing(const QString &folder, const QString &key, const FileCacheEntry &entry)
{
    return [folder, key, entry](FileCacheIndex &index) {
        const auto previous = index.find(key);
        index.store(key, entry);
        if (previous && previous->fileName != entry.fileName)
            FileCacheManifest::removeWithFile(filePath(folder, previous->fileName));
    };
}

// A running download writes its part all the time, so a part older than `oldest` belongs
// to a save that stopped: a crash, a cut that was never resumed, a student who gave up.
void removePartsOlderThan(const QString &partsFolder, const QDateTime &oldest)
{
    const QDir parts(partsFolder);
    for (const QFileInfo &file : parts.entryInfoList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (file.lastModified() < oldest)
            QFile::remove(file.filePath());
    }
}

// Deletes a reply once its signal emission is over: the coroutine that owns it may end
// inside the reply's own finished() signal.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

} // namespace

FileCache &FileCache::instance()
{
    // Owned by the application object so that it is closed while Qt is still up.
    static QPointer<FileCache> cache;
    if (!cache) {
        cache = new FileCache(
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/files"),
            QCoreApplication::instance());
        SqliteFile::deleteBeforeConnectionsClose(cache);
    }
    return *cache;
}

FileCache::FileCache(const QString &folder, QObject *parent)
    : QObject(parent),
      m_folder(folder),
      m_clock([] { return QDateTime::currentDateTimeUtc(); }),
      m_lifetime(std::make_shared<int>())
{
    QDir().mkpath(QFileInfo(FileCacheManifest::pathFor(pathOf(indexName))).path());
    m_index = std::make_unique<FileCacheIndex>(pathOf(indexName));
    FileCacheRecovery::reconcile(*m_index, m_folder, indexName);
    m_writer = std::make_unique<FileCacheWriter>(*m_index);
    // Entries may have aged past their lifetime while the app was closed.
    scheduleCleanUp();
}

FileCache::~FileCache()
{
    m_lifetime.reset();
    // Aborting finishes each reply at once, so its download ends now and deletes its
    // temporary file, instead of waiting forever on a reply deleted with this object.
    for (QNetworkReply *reply : findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly))
        reply->abort();
}

void FileCache::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

void FileCache::setAdoptObserver(std::function<void(AdoptStep)> observer)
{
    m_adoptObserver = std::move(observer);
}

std::chrono::seconds FileCache::validityFrom(const QByteArray &cacheControl)
{
    return CacheControl::freshness(cacheControl, defaultValidity);
}

QCoro::Task<QString> FileCache::getOrFetch(QString key)
{
    if (QFuture<void> pending = m_pendingWrites.value(key); m_pendingWrites.contains(key)) {
        try {
            co_await pending;
        } catch (const FileCacheError &) {
            // The write reports its own failure; the read goes on with what the index has.
        }
    }
    if (const auto entry = existing(key); entry && entry->validUntil > m_clock())
        co_return use(key, *entry);
    const QUrl url(key);
    const QString file = co_await download(url, key);
    co_return file;
}

QCoro::Task<QString> FileCache::download(QUrl url, QString key, std::function<void(qint64, qint64)> progress)
{
    const std::weak_ptr<int> lifetime = m_lifetime;
    const QString fileName = newFileName(key);
    // Not committed means deleted: every way out below but the last leaves no file.
    QSaveFile file(pathOf(fileName));
    if (!file.open(QIODevice::WriteOnly))
        throw FileCacheError(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));

    const std::unique_ptr<QNetworkReply, DeleteLater> reply(
        NetworkAccess::manager().get(QNetworkRequest(url)));
    // A child of the cache, so that closing the cache aborts it.
    reply->setParent(this);
    reply->setReadBufferSize(downloadBufferSize);
    bool writeFailed = false;
    // Reported here rather than through downloadProgress(), which Qt holds back to one
    // signal per 100 ms and so stays silent while a slow server sends its first bytes.
    const auto drain = [&] {
        while (!writeFailed && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(downloadBufferSize);
            if (file.write(chunk) != chunk.size()) {
                writeFailed = true;
                reply->abort();
                return;
            }
        }
        if (progress) {
            const QVariant total = reply->header(QNetworkRequest::ContentLengthHeader);
            progress(file.pos(), total.isValid() ? total.toLongLong() : -1);
        }
    };
    const QMetaObject::Connection reading
        = connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);

    co_await reply.get();
    // The reply outlives this frame until its deferred deletion: a late readyRead must not
    // reach `drain`, which lives in this frame.
    disconnect(reading);
    if (lifetime.expired())
        throw FileCacheError(
            QStringLiteral("The file cache closed during the download of %1").arg(url.toString()));
    if (writeFailed)
        throw FileCacheError(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
    if (reply->error() != QNetworkReply::NoError)
        throw FileCacheError(
            QStringLiteral("Download of %1 failed: %2").arg(url.toString(), reply->errorString()));
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        throw FileCacheError(
            QStringLiteral("Download of %1 failed: HTTP %2").arg(url.toString()).arg(status));
    const qint64 size = file.pos();
    if (!file.commit())
        throw FileCacheError(QStringLiteral("Cannot write %1: %2").arg(file.fileName(), file.errorString()));
    co_return record(key, fileName, size, validityFrom(reply->rawHeader("cache-control")));
}

std::optional<QString> FileCache::getCached(const QString &key)
{
    try {
        if (const auto entry = existing(key))
            return use(key, *entry);
    } catch (const FileCacheError &error) {
        Console::line(error.message());
    }
    return std::nullopt;
}

QSet<QString> FileCache::cachedAmong(const QStringList &keys)
{
    QSet<QString> found;
    if (keys.isEmpty())
        return found;
    try {
        const QSet<QString> wanted(keys.cbegin(), keys.cend());
        // The index holds a few hundred entries at most: reading it whole is one query.
        for (const FileCacheIndex::KeyedFile &entry : m_index->all()) {
            if (!wanted.contains(entry.key))
                continue;
            if (!isWhole(entry.fileName, entry.size)) {
                forget(entry.key, entry.fileName);
                continue;
            }
            found.insert(entry.key);
        }
    } catch (const FileCacheError &error) {
        Console::line(error.message());
    }
    touchLater(found.values());
    return found;
}

std::optional<QString> FileCache::getValid(const QString &key)
{
    try {
        if (const auto entry = existing(key); entry && entry->validUntil > m_clock())
            return use(key, *entry);
    } catch (const FileCacheError &error) {
        Console::line(error.message());
    }
    return std::nullopt;
}

std::optional<QDateTime> FileCache::storedAt(const QString &key)
{
    try {
        if (const auto entry = m_index->find(key))
            return entry->storedAt;
    } catch (const FileCacheError &error) {
        Console::line(error.message());
    }
    return std::nullopt;
}

QList<FileCache::StoredFile> FileCache::storedFiles()
{
    QList<StoredFile> files;
    try {
        for (const FileCacheIndex::KeyedFile &entry : m_index->all()) {
            if (isWhole(entry.fileName, entry.size))
                files.append({ entry.key, pathOf(entry.fileName), entry.size, entry.storedAt });
        }
    } catch (const FileCacheError &error) {
        Console::line(error.message());
    }
    return files;
}

QString FileCache::adopt(const QString &key, const QString &path, std::chrono::seconds validity)
{
    const QString fileName = newFileName(key);
    const qint64 size = QFileInfo(path).size();
    const auto step = [this](AdoptStep done) {
        if (m_adoptObserver)
            m_adoptObserver(done);
    };
    // On the disk before its name is: a crash after the rename never leaves a short file.
    if (!AtomicFile::syncToDisk(path)) {
        QFile::remove(path);
        throw FileCacheError(QStringLiteral("Cannot flush %1 to the disk").arg(path));
    }
    step(AdoptStep::Synced);
    // Named before the file is in place, so that a lost index can take it back.
    const QDateTime now = m_clock();
    const QString manifest = FileCacheManifest::pathFor(pathOf(fileName));
    const FileCacheManifest about { key, size, now, now.addSecs(validity.count()) };
    if (const AtomicFile::Outcome named = AtomicFile::replace(manifest, about.toJson()); !named.ok())
        Console::line(named.error);
    if (!QFile::rename(path, pathOf(fileName))) {
        QFile::remove(path);
        QFile::remove(manifest);
        throw FileCacheError(QStringLiteral("Cannot move %1 into the cache").arg(path));
    }
    // The rename itself is made durable before the row that names the file.
    AtomicFile::syncToDisk(m_folder);
    step(AdoptStep::Renamed);
    const QString file = record(key, fileName, size, validity);
    step(AdoptStep::Indexed);
    return file;
}

QString FileCache::partsFolder() const
{
    return m_folder + QStringLiteral("/parts");
}

QString FileCache::put(const QString &key, const QByteArray &data, std::chrono::seconds validity)
{
    const QString fileName = newFileName(key);
    writeWhole(pathOf(fileName), data);
    return record(key, fileName, data.size(), validity);
}

QFuture<void> FileCache::putInBackground(
    const QString &key, const QByteArray &data, std::chrono::seconds validity)
{
    const QString fileName = newFileName(key);
    const QString path = pathOf(fileName);
    const QDateTime now = m_clock();
    const FileCacheWriter::Job filing
        = indexing(m_folder, key, { fileName, now, now.addSecs(validity.count()), now, data.size() });
    const QFuture<void> written = m_writer->enqueue([path, data, filing](FileCacheIndex &index) {
        writeWhole(path, data);
        try {
            filing(index);
        } catch (const FileCacheError &) {
            QFile::remove(path);
            throw;
        }
    });
    m_pendingWrites.removeIf([](const auto &pending) { return pending.value().isFinished(); });
    m_pendingWrites.insert(key, written);
    scheduleCleanUp();
    return written;
}

void FileCache::waitForWrites()
{
    m_writer->run([](FileCacheIndex &) {});
}

void FileCache::remove(const QString &key)
{
    try {
        m_writer->run([key, folder = m_folder](FileCacheIndex &index) {
            if (const auto entry = index.find(key))
                forgetIn(index, key, filePath(folder, entry->fileName));
        });
    } catch (const FileCacheError &error) {
        Console::line(error.message());
    }
}

namespace {

// The writer's job of FileCache::cleanUp() as of `now`.
FileCacheWriter::Job cleaning(const QString &folder, const QString &partsFolder, const QDateTime &now)
{
    return [folder, partsFolder, now](FileCacheIndex &index) {
        removePartsOlderThan(
            partsFolder, now.addSecs(-std::chrono::seconds(FileCache::unusedPartLifetime).count()));
        const QDateTime unusedSince = now.addSecs(-std::chrono::seconds(FileCache::unusedLifetime).count());
        for (const auto &old : index.unusedSince(unusedSince))
            forgetIn(index, old.key, filePath(folder, old.fileName));
        for (const auto &extra : index.leastRecentlyUsedBeyond(FileCache::maxEntries))
            forgetIn(index, extra.key, filePath(folder, extra.fileName));
    };
}

} // namespace

void FileCache::cleanUp()
{
    try {
        m_writer->run(cleaning(m_folder, partsFolder(), m_clock()));
    } catch (const FileCacheError &error) {
        Console::line(error.message());
    }
}

QString FileCache::pathOf(const QString &fileName) const
{
    return filePath(m_folder, fileName);
}

bool FileCache::isWhole(const QString &fileName, qint64 size) const
{
    const QFileInfo file(pathOf(fileName));
    return file.isFile() && !file.isSymLink() && file.size() == size;
}

std::optional<FileCacheEntry> FileCache::existing(const QString &key)
{
    waitForWriteOf(key);
    auto entry = m_index->find(key);
    if (entry && !isWhole(entry->fileName, entry->size)) {
        Console::line(
            QStringLiteral("The cached file of %1 is missing or not whole; it is dropped").arg(key));
        forget(key, entry->fileName);
        return std::nullopt;
    }
    return entry;
}

QString FileCache::use(const QString &key, const FileCacheEntry &entry)
{
    touchLater({ key });
    return pathOf(entry.fileName);
}

void FileCache::touchLater(const QStringList &keys)
{
    if (keys.isEmpty())
        return;
    m_writer
        ->enqueue([keys, now = m_clock()](FileCacheIndex &index) {
            for (const QString &key : keys)
                index.touch(key, now);
        })
        .onFailed(this, [](const FileCacheError &error) { Console::line(error.message()); });
}

void FileCache::waitForWriteOf(const QString &key)
{
    QFuture<void> pending = m_pendingWrites.take(key);
    try {
        pending.waitForFinished();
    } catch (const FileCacheError &) {
        // The write reports its own failure; the read goes on with what the index has.
    }
}

QString FileCache::record(
    const QString &key, const QString &fileName, qint64 size, std::chrono::seconds validity)
{
    const QString path = pathOf(fileName);
    const QDateTime now = m_clock();
    try {
        m_writer->run(indexing(m_folder, key, { fileName, now, now.addSecs(validity.count()), now, size }));
    } catch (const FileCacheError &) {
        QFile::remove(path);
        throw;
    }
    scheduleCleanUp();
    return path;
}

void FileCache::forget(const QString &key, const QString &fileName)
{
    m_writer->run([key, path = pathOf(fileName)](FileCacheIndex &index) { forgetIn(index, key, path); });
}

void FileCache::scheduleCleanUp()
{
    // Many writes in one go share one clean-up.
    if (m_cleanUpScheduled)
        return;
    m_cleanUpScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_cleanUpScheduled = false;
        m_writer->enqueue(cleaning(m_folder, partsFolder(), m_clock()))
            .onFailed(this, [](const FileCacheError &error) { Console::line(error.message()); });
    });
}
