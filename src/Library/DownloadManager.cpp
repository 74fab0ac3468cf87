#include "DownloadManager.h"

#include "FileCache.h"
#include "NetworkAccess.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

namespace {

// How much of a download may wait in memory for the disk; the network is held back
// beyond that, so a long video never piles up in memory.
constexpr qint64 bufferSize = 1024 * 1024;
// Progress is told to the screens at most this often.
constexpr qint64 reportIntervalMs = 100;

// Defers deleting the reply to the event loop, because attempt() can end while the reply is still
// emitting its finished signal.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// "bytes 100-199/200" -> {100, 200}; total -1 when "*"; nullopt when unreadable.
std::optional<std::pair<qint64, qint64>> contentRange(const QByteArray &header)
{
    // The whole header must match; the last byte (second capture) is read but not returned.
    static const QRegularExpression form(QStringLiteral(R"(^\s*bytes\s+(\d+)-(\d+)/(\d+|\*)\s*$)"));
    const auto match = form.match(QString::fromLatin1(header));
    if (!match.hasMatch())
        return std::nullopt;
    const qint64 total = match.captured(3) == QLatin1String("*") ? -1 : match.captured(3).toLongLong();
    return std::make_pair(match.captured(1).toLongLong(), total);
}

} // namespace

// One running save; the savers of the same URL wait for `done`.
class SaveJob : public QObject {
    Q_OBJECT
public:
    // Raw Cache-Control of the latest answer; run() turns it into the entry's validity through
    // FileCache::validityFrom.
    QByteArray cacheControl;
    // Bytes in the part file so far, including those kept from earlier attempts.
    qint64 received = 0;
    // Expected full size, or -1 when unknown, which makes progressOf() give -1.
    qint64 total = -1;
    // Throttles report(); it is invalid until the first report, which therefore always goes out.
    QElapsedTimer lastReport;
    QString file;
    // Non-empty once finished means every saver waiting on this job throws it.
    QString error;
    // Set before done is emitted, so a saver that arrives afterwards skips the wait.
    bool finished = false;

signals:
    void done();
};

DownloadManager *DownloadManager::instance()
{
    // Turns null once the manager is deleted, so a later call makes a new one.
    static QPointer<DownloadManager> manager;
    if (!manager)
        manager = new DownloadManager(&FileCache::instance(), QCoreApplication::instance());
    return manager;
}

DownloadManager *DownloadManager::create(QQmlEngine *, QJSEngine *)
{
    DownloadManager *manager = instance();
    // Keeps the QML engine from deleting the shared instance.
    QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

DownloadManager::DownloadManager(FileCache *cache, QObject *parent)
    : QObject(parent), m_cache(cache), m_lifetime(std::make_shared<int>())
{
}

DownloadManager::~DownloadManager()
{
    // Expires the weak copies held by running run() coroutines before the aborts resume them, so
    // they neither touch m_jobs nor emit.
    m_lifetime.reset();
    for (QNetworkReply *reply : findChildren<QNetworkReply *>(Qt::FindDirectChildrenOnly))
        reply->abort();
}

QVariantMap DownloadManager::progress() const
{
    QVariantMap map;
    for (auto it = m_jobs.cbegin(); it != m_jobs.cend(); ++it)
        map.insert(it.key(), progressOf(it.key()));
    return map;
}

double DownloadManager::progressOf(const QString &url) const
{
    const auto job = m_jobs.value(url);
    // Example: 250 of 1000 bytes gives 0.25; the clamp holds a body longer than announced at 1.
    if (!job || job->total <= 0)
        return -1.0;
    return std::clamp(double(job->received) / double(job->total), 0.0, 1.0);
}

QString DownloadManager::partPath(const QString &url) const
{
    // Hashing makes the name the same for each save of one URL, which is what lets a later save
    // find the part to resume.
    const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex();
    return (m_cache ? m_cache->partsFolder() : QString()) + QLatin1Char('/') + QString::fromLatin1(hash)
        + QStringLiteral(".part");
}

void DownloadManager::discardPart(const QString &url)
{
    // A running job still writes its part, so only an idle part is deleted.
    if (!m_jobs.contains(url))
        QFile::remove(partPath(url));
}

QCoro::Task<QString> DownloadManager::save(QString url)
{
    std::shared_ptr<Job> job = m_jobs.value(url);
    if (!job) {
        job = std::make_shared<Job>();
        m_jobs.insert(url, job);
        emit progressChanged();
        // run() starts at once and may finish before it returns, for instance on a valid cache
        // entry; then job->finished is already true below.
        run(url, job);
    }
    if (!job->finished) {
        // Named, not temporaries in the co_await: GCC 12 mishandles those.
        SaveJob *running = job.get();
        auto finished = qCoro(running, &SaveJob::done);
        co_await finished;
    }
    if (!job->error.isEmpty())
        throw FileCacheError(job->error);
    // A copy by name: a member in co_return may be moved from.
    const QString file = job->file;
    co_return file;
}

QCoro::Task<void> DownloadManager::run(QString url, std::shared_ptr<Job> job)
{
    const std::weak_ptr<int> lifetime = m_lifetime;
    try {
        // A still-valid cache entry is used without any network call.
        if (auto valid = m_cache ? m_cache->getValid(url) : std::nullopt) {
            job->file = *valid;
        } else {
            Outcome outcome = Outcome::Failed;
            // StartOver always tries again, as does a Failed attempt that added bytes; with three
            // attempts, two cuts after progress still leave a third try.
            for (int attempts = 0; attempts < maxAttempts; ++attempts) {
                const qint64 before = job->received;
                outcome = co_await attempt(url, job);
                if (lifetime.expired())
                    throw FileCacheError(QStringLiteral("The download of %1 was stopped").arg(url));
                // A cut that brought nothing new is not worth another try.
                if (outcome == Outcome::Done || (outcome == Outcome::Failed && job->received == before))
                    break;
            }
            // The outcome is the last attempt's, so an error text it left is the one reported.
            if (outcome != Outcome::Done)
                throw FileCacheError(
                    job->error.isEmpty() ? QStringLiteral("Download of %1 failed").arg(url) : job->error);
            if (!m_cache)
                throw FileCacheError(QStringLiteral("The file cache is closed"));
            // Clears the text an earlier failed attempt left before the one that succeeded.
            job->error.clear();
            job->file = m_cache->adopt(url, partPath(url), FileCache::validityFrom(job->cacheControl));
        }
    } catch (const std::exception &error) {
        // Any exception, including one from adopt(), ends up as the job's error.
        job->error = QString::fromUtf8(error.what());
    }
    job->finished = true;
    // Only while the manager lives: removing the job ends isRunning() and saveFinished reports the
    // result.
    if (!lifetime.expired()) {
        m_jobs.remove(url);
        emit progressChanged();
        emit saveFinished(url, job->error.isEmpty());
    }
    // Emitted even after the manager is gone, so waiting savers resume and throw.
    emit job->done();
}

QCoro::Task<DownloadManager::Outcome> DownloadManager::attempt(QString url, std::shared_ptr<Job> job)
{
    const QUrl address(url);
    const QString path = partPath(url);
    QDir().mkpath(QFileInfo(path).path());
    QFile part(path);
    // ReadWrite keeps the bytes already in the part instead of truncating it.
    if (!part.open(QIODevice::ReadWrite)) {
        job->error = QStringLiteral("Cannot write %1: %2").arg(path, part.errorString());
        co_return Outcome::Failed;
    }
    // Example: a 4096-byte part asks for "bytes=4096-".
    const qint64 offset = part.size();
    part.seek(offset);
    job->received = offset;

    QNetworkRequest request(address);
    if (offset > 0)
        request.setRawHeader("Range", "bytes=" + QByteArray::number(offset) + '-');
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(NetworkAccess::manager().get(request));
    reply->setParent(this);
    // Limits what waits in memory; the network is held back until drain() reads.
    reply->setReadBufferSize(bufferSize);

    // What attempt() returns when the answer is not accepted; StartOver only after the part was
    // emptied.
    Outcome refusal = Outcome::Failed;
    bool decided = false;
    bool accepted = false;
    // The first call decides from status and headers whether to keep the body; later calls only
    // copy bytes.
    const auto drain = [&] {
        if (!decided) {
            decided = true;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            // Example: with a 4096-byte part, "bytes 4096-9999/10000" is appended with total
            // 10000, while "bytes 0-9999/10000" empties the part.
            if (status == 206 && offset > 0) {
                const auto range = contentRange(reply->rawHeader("Content-Range"));
                if (range && range->first == offset) {
                    accepted = true;
                    job->total = range->second;
                } else {
                    // A range we did not ask for: start over rather than splice wrong bytes.
                    part.resize(0);
                    refusal = Outcome::StartOver;
                }
            } else if (status == 200) {
                accepted = true;
                part.resize(0);
                part.seek(0);
                job->received = 0;
                job->total = length.isValid() ? length.toLongLong() : -1;
            } else if (status == 416 && offset > 0) {
                part.resize(0);
                refusal = Outcome::StartOver;
            } else {
                job->error = QStringLiteral("Download of %1 failed: HTTP %2").arg(url).arg(status);
            }
            // Kept for every answer, the refused ones included.
            job->cacheControl = reply->rawHeader("cache-control");
            if (!accepted) {
                // Finishes the reply without reading its body.
                reply->abort();
                return;
            }
        }
        // A short write sets accepted to false, so attempt() returns `refusal`, still Failed on
        // this path, with the write error.
        while (reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(bufferSize);
            if (part.write(chunk) != chunk.size()) {
                job->error = QStringLiteral("Cannot write %1: %2").arg(path, part.errorString());
                accepted = false;
                reply->abort();
                return;
            }
            job->received += chunk.size();
        }
        // Unforced: throttled to one signal per reportIntervalMs.
        report(*job, false);
    };
    connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);
    co_await reply.get();
    // A reply that finished without any readyRead still gets its one decision; a network error
    // before any decision keeps that error's text.
    if (!decided && reply->error() == QNetworkReply::NoError)
        drain();
    else if (!decided)
        job->error = QStringLiteral("Download of %1 failed: %2").arg(url, reply->errorString());
    part.close();
    // Forced, so the final count reaches the screens.
    report(*job, true);
    if (!accepted)
        co_return refusal;
    // A cut after accepted data fails, but received has grown, so run() tries again.
    if (reply->error() != QNetworkReply::NoError) {
        job->error = QStringLiteral("Download of %1 failed: %2").arg(url, reply->errorString());
        co_return Outcome::Failed;
    }
    // Skipped when the size is unknown (-1); otherwise a short body is a failure.
    if (job->total >= 0 && job->received != job->total) {
        job->error = QStringLiteral("Download of %1 ended early").arg(url);
        co_return Outcome::Failed;
    }
    co_return Outcome::Done;
}

void DownloadManager::report(Job &job, bool force)
{
    // Example: a second report 40 ms after the last is dropped unless forced.
    if (!force && job.lastReport.isValid() && job.lastReport.elapsed() < reportIntervalMs)
        return;
    job.lastReport.start();
    emit progressChanged();
}

#include "DownloadManager.moc"
