#pragma once
#include "SharedSingleton.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>

class FileCache;
class SaveJob;

// Saves of large files (offline videos) into the file cache, outside any screen: a save
// goes on when the screen that started it closes, a reopened screen sees its progress,
// and a second save of the same URL joins the running one.
//
// The body streams to a part file beside the cache; a save that is cut off keeps its
// part and asks the server for the rest with a Range request. A 206 whose Content-Range
// starts where the part ends is appended; a 200 (or a range that does not fit) starts
// over. Only a complete download becomes a cache entry.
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

    // Downloads `url` into the cache under the URL and returns the stored file; joins a
    // save of the same URL that is already running. Throws FileCacheError on failure,
    // leaving no entry (the part stays for a later resume).
    QCoro::Task<QString> save(QString url);
    // Forgets the unfinished part of `url`, if any.
    void discardPart(const QString &url);
    // Where the part of `url` is kept while it downloads.
    QString partPath(const QString &url) const;

signals:
    void progressChanged();
    void saveFinished(const QString &url, bool saved);

private:
    using Job = SaveJob;
    enum class Outcome { Done, Failed, StartOver };

    QCoro::Task<void> run(QString url, std::shared_ptr<Job> job);
    QCoro::Task<Outcome> attempt(QString url, std::shared_ptr<Job> job);
    void report(Job &job, bool force);

    QPointer<FileCache> m_cache;
    QHash<QString, std::shared_ptr<Job>> m_jobs;
    std::shared_ptr<int> m_lifetime;
};
