#include "DownloadManager.h"

#include "DownloadPart.h"
#include "Library/NetworkAccess.h"
#include "Library/WebUrl.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJSEngine>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStorageInfo>

namespace {

// How much of a download may wait in memory for the disk; the network is held back
// beyond that, so a long video never piles up in memory.
constexpr qint64 bufferSize = 1024 * 1024;
// Progress is told to the screens at most this often.
constexpr qint64 reportIntervalMs = 100;

struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

SaveAnswer answerOf(const QNetworkReply &reply)
{
    return { reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply.rawHeader("ETag"),
        reply.rawHeader("Last-Modified"), reply.rawHeader("Content-Range"),
        reply.rawHeader("Content-Length") };
}

} // namespace

// One running save; the savers of the same URL wait for `done`.
class SaveJob : public QObject {
    Q_OBJECT
public:
    QByteArray cacheControl;
    qint64 received = 0;
    qint64 total = -1;
    QElapsedTimer lastReport;
    QPointer<QNetworkReply> reply;
    bool cancelled = false;
    QString file;
    QString error;
    SaveError::Reason reason = SaveError::Failed;
    bool finished = false;

    void fail(SaveError::Reason why, const QString &message)
    {
        reason = why;
        error = message;
    }

signals:
    void done();
};

DownloadManager *DownloadManager::instance()
{
    static QPointer<DownloadManager> manager;
    if (!manager)
        manager = new DownloadManager(&FileCache::instance(), QCoreApplication::instance());
    return manager;
}

DownloadManager *DownloadManager::create(QQmlEngine *, QJSEngine *)
{
    DownloadManager *manager = instance();
    QJSEngine::setObjectOwnership(manager, QJSEngine::CppOwnership);
    return manager;
}

DownloadManager::DownloadManager(FileCache *cache, QObject *parent)
    : QObject(parent), m_cache(cache), m_lifetime(std::make_shared<int>())
{
}

DownloadManager::~DownloadManager()
{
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
    if (!job || job->total <= 0)
        return -1.0;
    return std::clamp(double(job->received) / double(job->total), 0.0, 1.0);
}

QString DownloadManager::partPath(const QString &url) const
{
    const QByteArray hash = QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex();
    return (m_cache ? m_cache->partsFolder() : QString()) + QLatin1Char('/') + QString::fromLatin1(hash)
        + QStringLiteral(".part");
}

void DownloadManager::discardPart(const QString &url)
{
    if (!m_jobs.contains(url))
        DownloadPart::discard(partPath(url));
}

void DownloadManager::cancel(const QString &url)
{
    const auto job = m_jobs.value(url);
    if (!job) {
        DownloadPart::discard(partPath(url));
        return;
    }
    job->cancelled = true;
    if (job->reply)
        job->reply->abort();
}

QCoro::Task<QString> DownloadManager::save(QString url)
{
    std::shared_ptr<Job> job = m_jobs.value(url);
    if (!job) {
        job = std::make_shared<Job>();
        m_jobs.insert(url, job);
        m_failed.remove(url);
        emit progressChanged();
        run(url, job);
    }
    if (!job->finished) {
        // Named, not temporaries in the co_await: GCC 12 mishandles those.
        SaveJob *running = job.get();
        auto finished = qCoro(running, &SaveJob::done);
        co_await finished;
    }
    if (!job->error.isEmpty())
        throw SaveError(job->reason, job->error);
    // A copy by name: a member in co_return may be moved from.
    const QString file = job->file;
    co_return file;
}

QCoro::Task<void> DownloadManager::run(QString url, std::shared_ptr<Job> job)
{
    const std::weak_ptr<int> lifetime = m_lifetime;
    try {
        if (auto valid = m_cache ? m_cache->getValid(url) : std::nullopt)
            job->file = *valid;
        else
            job->file = co_await download(url, job);
        job->error.clear();
    } catch (const std::exception &error) {
        if (job->error.isEmpty())
            job->fail(SaveError::Failed, QString::fromUtf8(error.what()));
    }
    if (job->cancelled) {
        job->fail(SaveError::Cancelled, QStringLiteral("The save of %1 was cancelled").arg(url));
        job->file.clear();
    }
    job->finished = true;
    if (!lifetime.expired()) {
        // A part is kept only for a resume that can check it: not after a cancel, a full
        // disk, or from a server that gave no validator.
        const QString path = partPath(url);
        if (job->cancelled || job->reason == SaveError::DiskFull || !DownloadPart::isResumable(path))
            DownloadPart::discard(path);
        if (!job->error.isEmpty() && job->reason != SaveError::Cancelled)
            m_failed.insert(url);
        m_jobs.remove(url);
        emit progressChanged();
        emit saveFinished(url, job->error.isEmpty());
    }
    emit job->done();
}

QCoro::Task<QString> DownloadManager::download(QString url, std::shared_ptr<Job> job)
{
    const std::weak_ptr<int> lifetime = m_lifetime;
    Outcome outcome = Outcome::Failed;
    for (int attempts = 0; attempts < maxAttempts && !job->cancelled; ++attempts) {
        const qint64 before = job->received;
        outcome = co_await attempt(url, job);
        if (lifetime.expired())
            throw FileCacheError(QStringLiteral("The download of %1 was stopped").arg(url));
        // A cut that brought nothing new, or a full disk, is not worth another try.
        if (outcome == Outcome::Done || outcome == Outcome::GiveUp || job->reason == SaveError::DiskFull
            || (outcome == Outcome::Failed && job->received == before))
            break;
    }
    if (outcome != Outcome::Done || job->cancelled)
        throw FileCacheError(
            job->error.isEmpty() ? QStringLiteral("Download of %1 failed").arg(url) : job->error);
    if (!m_cache)
        throw FileCacheError(QStringLiteral("The file cache is closed"));
    const QString path = partPath(url);
    // The origin goes first: a crash while adopting leaves at most a part that is
    // fetched anew, never an origin without its part.
    QFile::remove(DownloadPart::originPath(path));
    const QString file = m_cache->adopt(url, path, FileCache::validityFrom(job->cacheControl));
    co_return file;
}

QCoro::Task<DownloadManager::Outcome> DownloadManager::attempt(QString url, std::shared_ptr<Job> job)
{
    const QString path = partPath(url);
    QDir().mkpath(QFileInfo(path).path());
    DownloadPart part(path);
    if (!part.open()) {
        job->fail(SaveError::Failed, QStringLiteral("Cannot write %1: %2").arg(path, part.errorString()));
        co_return Outcome::Failed;
    }
    PartOrigin origin = part.origin();
    // Only a part whose origin is known, and that is not already whole, is continued.
    const bool resumable = !origin.validator().isEmpty() && (origin.total < 0 || part.size() < origin.total);
    const qint64 offset = resumable ? part.size() : 0;
    job->received = offset;

    const QUrl address = WebUrl::fromRecord(url);
    if (!address.isValid()) {
        job->fail(SaveError::Failed, QStringLiteral("Not a web address: ") + url);
        co_return Outcome::Failed;
    }
    QNetworkRequest request(address);
    if (offset > 0) {
        request.setRawHeader("Range", "bytes=" + QByteArray::number(offset) + '-');
        request.setRawHeader("If-Range", origin.validator());
    }
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(NetworkAccess::manager().get(request));
    reply->setParent(this);
    reply->setReadBufferSize(bufferSize);
    job->reply = reply.get();

    Outcome refusal = Outcome::Failed;
    bool decided = false;
    bool accepted = false;
    // Queued, never from inside `drain`: an abort finishes the reply at once, which would
    // end this coroutine, and free what `drain` uses, while `drain` still runs; and an
    // error status may still be on its way out of Qt, which must not end the reply twice.
    const auto stop
        = [&] { QMetaObject::invokeMethod(reply.get(), &QNetworkReply::abort, Qt::QueuedConnection); };
    const auto refuse = [&](SaveError::Reason why, const QString &message) {
        job->fail(why, message);
        accepted = false;
        stop();
    };
    const auto decide = [&] {
        decided = true;
        const SaveVerdict verdict = SaveAnswers::judge(offset, origin, answerOf(*reply));
        job->cacheControl = reply->rawHeader("cache-control");
        if (verdict.kind == SaveVerdict::Fail) {
            refuse(SaveError::Failed,
                QStringLiteral("Download of %1 failed: HTTP %2").arg(url).arg(answerOf(*reply).status));
            return;
        }
        if (verdict.kind == SaveVerdict::StartOver) {
            // Never splice: the next request asks for the whole file again.
            part.restart({});
            refusal = Outcome::StartOver;
            stop();
            return;
        }
        if (verdict.kind == SaveVerdict::FromStart) {
            // Without a length there is no telling a whole body from one cut short (Qt
            // reports a chunked body cut between two chunks as complete): not worth a byte.
            if (verdict.total < 0) {
                refuse(SaveError::Failed, QStringLiteral("%1 came without a usable length").arg(url));
                return;
            }
            origin = { reply->rawHeader("ETag"), reply->rawHeader("Last-Modified"), verdict.total };
            if (!part.restart(origin)) {
                refuse(
                    SaveError::Failed, QStringLiteral("Cannot write %1: %2").arg(path, part.errorString()));
                return;
            }
            job->received = 0;
        }
        job->total = verdict.total;
        accepted = true;
        const qint64 free = QStorageInfo(QFileInfo(path).path()).bytesAvailable();
        if (job->total > 0 && free >= 0 && job->total - job->received > free)
            refuse(SaveError::DiskFull, QStringLiteral("Not enough disk space to save %1").arg(url));
    };
    const auto drain = [&] {
        if (!decided)
            decide();
        while (accepted && reply->bytesAvailable() > 0) {
            const QByteArray chunk = reply->read(bufferSize);
            if (job->received + chunk.size() > job->total) {
                // The answer is not the file it announced (a chunked body under a
                // Content-Length): not one byte more goes to the disk, nor another try.
                part.restart({});
                refusal = Outcome::GiveUp;
                refuse(SaveError::Failed,
                    QStringLiteral("Download of %1 sent more than the %2 bytes it announced")
                        .arg(url)
                        .arg(job->total));
                return;
            }
            if (!part.append(chunk)) {
                refuse(part.diskFull() ? SaveError::DiskFull : SaveError::Failed,
                    QStringLiteral("Cannot write %1: %2").arg(path, part.errorString()));
                return;
            }
            job->received += chunk.size();
        }
        report(*job, false);
    };
    const QMetaObject::Connection reading
        = connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);
    co_await reply.get();
    // The reply outlives this frame until its deferred deletion, and Qt may still have a
    // readyRead on its way: it must not reach `drain`, which lives in this frame.
    disconnect(reading);
    if (job->cancelled)
        co_return Outcome::Failed;
    if (!decided && reply->error() == QNetworkReply::NoError)
        drain();
    else if (!decided)
        job->fail(
            SaveError::Failed, QStringLiteral("Download of %1 failed: %2").arg(url, reply->errorString()));
    report(*job, true);
    if (!accepted)
        co_return refusal;
    if (reply->error() != QNetworkReply::NoError) {
        job->fail(
            SaveError::Failed, QStringLiteral("Download of %1 failed: %2").arg(url, reply->errorString()));
        co_return Outcome::Failed;
    }
    if (job->received != job->total) {
        // A short body keeps its part for a resume (a long one stopped in `drain`).
        job->fail(SaveError::Failed,
            QStringLiteral("Download of %1 ended after %2 of %3 bytes")
                .arg(url)
                .arg(job->received)
                .arg(job->total));
        co_return Outcome::Failed;
    }
    if (!part.sync()) {
        job->fail(part.diskFull() ? SaveError::DiskFull : SaveError::Failed,
            QStringLiteral("Cannot write %1: %2").arg(path, part.errorString()));
        co_return Outcome::Failed;
    }
    co_return Outcome::Done;
}

void DownloadManager::report(Job &job, bool force)
{
    if (!force && job.lastReport.isValid() && job.lastReport.elapsed() < reportIntervalMs)
        return;
    job.lastReport.start();
    emit progressChanged();
}

#include "DownloadManager.moc"
