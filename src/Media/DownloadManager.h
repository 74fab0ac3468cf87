#pragma once
#include "Library/FileCache.h"
#include "Media/SaveError.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class SaveJob;

// Saves of large files (offline videos, podcast copies) into the file cache, outside any
// screen: a save goes on when the screen that started it closes, a reopened screen sees
// its progress, and a second save of the same URL joins the running one.
//
// The body streams to a part file beside the cache, with the first answer's validator
// (ETag, else Last-Modified) and length kept beside it. A save that is cut off asks for
// the rest with Range and If-Range, and appends only a 206 whose Content-Range is exactly
// the rest of that same file; anything else starts over. A file whose length the server
// does not give (a missing or unusable Content-Length) cannot be checked and is not saved;
// a body that runs past the length it announced fails at its first byte too many, and
// nothing of it is kept.
// The finished part is flushed to the disk before it is renamed into the cache, so only a
// whole, verified file ever becomes an entry.
class DownloadManager : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // URL -> fraction saved (0 to 1), or -1 while the size is unknown; running saves only.
    Q_PROPERTY(QVariantMap progress READ progress NOTIFY progressChanged)
public:
    // Attempts per save: a connection cut off mid-way is resumed this many times less one.
    static constexpr int maxAttempts = 3;

    // The app's manager, on the app's file cache. Belongs to the application object.
    static DownloadManager *instance();
    static DownloadManager *create(class QQmlEngine *, class QJSEngine *);

    explicit DownloadManager(FileCache *cache, QObject *parent = nullptr);
    ~DownloadManager() override;

    QVariantMap progress() const;
    Q_INVOKABLE bool isRunning(const QString &url) const { return m_jobs.contains(url); }
    // The fraction saved of a running save, -1 when unknown or not running.
    Q_INVOKABLE double progressOf(const QString &url) const;
    // Whether the last save of `url` in this run failed (was not cancelled) and none ran since.
    Q_INVOKABLE bool hasFailed(const QString &url) const { return m_failed.contains(url); }

    // Downloads `url` into the cache under the URL and returns the stored file; joins a
    // save of the same URL that is already running. Throws SaveError when no copy results.
    QCoro::Task<QString> save(QString url);
    // Stops the running save of `url` and removes its part; its savers get a Cancelled
    // SaveError. Without a running save, only the part goes.
    void cancel(const QString &url);
    // Forgets the unfinished part of `url`, if no save of it runs.
    void discardPart(const QString &url);
    // Where the part of `url` is kept while it downloads.
    QString partPath(const QString &url) const;

signals:
    void progressChanged();
    void saveFinished(const QString &url, bool saved);

private:
    using Job = SaveJob;
    // GiveUp: the answer can never give a good copy (it ran past its length); no retry.
    enum class Outcome { Done, Failed, StartOver, GiveUp };

    QCoro::Task<void> run(QString url, std::shared_ptr<Job> job);
    QCoro::Task<QString> download(QString url, std::shared_ptr<Job> job);
    QCoro::Task<Outcome> attempt(QString url, std::shared_ptr<Job> job);
    void report(Job &job, bool force);

    QPointer<FileCache> m_cache;
    QHash<QString, std::shared_ptr<Job>> m_jobs;
    QSet<QString> m_failed;
    std::shared_ptr<int> m_lifetime;
};
