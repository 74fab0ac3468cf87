/*
 * Keeps playback positions in an SQLite file used only from one worker thread. PositionStore
 * queues jobs under a mutex and the worker runs them in order. The first job builds the
 * PositionTable, so it exists before any save or lookup. The table is destroyed on the worker when
 * its loop ends. save() posts a write and returns at once; saved() hands back a future that the
 * worker completes and the caller's coroutine awaits. After each write the account keeps only its
 * newest maxRowsPerAccount rows.
 */
#include "PositionStore.h"

#include "Console.h"
#include "SqliteFile.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QThread>
#include <QVariant>

#include <algorithm>
#include <initializer_list>

// The positions table on its connection; used on the store's thread only. A failing
// statement gives a console line, never an exception: nobody on that thread could catch it.
class PositionTable {
public:
    // Opens the database at `databasePath` on this object's own connection, or rebuilds it.
    explicit PositionTable(const QString &databasePath);
    ~PositionTable();
    PositionTable(const PositionTable &) = delete;
    PositionTable &operator=(const PositionTable &) = delete;

    void save(const QString &account, const QString &url, qint64 positionMs, qint64 durationMs);
    std::optional<PositionStore::Saved> find(const QString &account, const QString &url);

private:
    // Empty on success, else what went wrong.
    QString open(const QString &databaseName);
    // Runs `sql` with `values` bound in order; the query is inactive when it failed.
    QSqlQuery run(const QString &sql, std::initializer_list<QVariant> values = {});

    // The connection name is made unique, so each table object has a connection of its own.
    QString m_connection;
};

namespace {

} // namespace

PositionTable::PositionTable(const QString &databasePath)
    : m_connection(SqliteFile::uniqueConnectionName(QStringLiteral("PositionStore")))
{
    // open() is handed over as the step that connects to a database name and checks it; it returns
    // empty text on success and the problem otherwise.
    SqliteFile::openOrRebuild(m_connection, databasePath, QStringLiteral("Playback positions file"),
        [this](const QString &name) { return open(name); });
}

PositionTable::~PositionTable()
{
    SqliteFile::disconnect(m_connection);
}

QString PositionTable::open(const QString &databaseName)
{
    if (const QString problem = SqliteFile::connect(m_connection, databaseName); !problem.isEmpty())
        return problem;
    // A file of garbage opens fine; the first statements are what find it out.
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // WAL journaling; one row per account and address through the primary key; an index for the
    // newest-first trimming. The final SELECT names every column, so a table without one of them
    // fails here.
    for (const QString &sql : { QStringLiteral("PRAGMA journal_mode=WAL"),
             QStringLiteral("CREATE TABLE IF NOT EXISTS positions (account TEXT NOT NULL, url TEXT NOT NULL, "
                            "position_ms INTEGER NOT NULL, duration_ms INTEGER NOT NULL, "
                            "saved_at INTEGER NOT NULL, PRIMARY KEY (account, url))"),
             QStringLiteral("CREATE INDEX IF NOT EXISTS positions_newest ON positions (account, saved_at)"),
             QStringLiteral(
                 "SELECT account, url, position_ms, duration_ms, saved_at FROM positions LIMIT 1") }) {
        QSqlQuery query(db);
        if (!query.exec(sql))
            return query.lastError().text();
    }
    return {};
}

QSqlQuery PositionTable::run(const QString &sql, std::initializer_list<QVariant> values)
{
    QSqlQuery query(QSqlDatabase::database(m_connection, false));
    // Results are read once, front to back, so no backward scrolling is kept.
    query.setForwardOnly(true);
    bool ok = query.prepare(sql);
    if (ok) {
        for (const QVariant &value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    // A failure is only logged; callers see it through the returned query being inactive.
    if (!ok)
        Console::line(QStringLiteral("Playback positions: ") + query.lastError().text());
    return query;
}

void PositionTable::save(const QString &account, const QString &url, qint64 positionMs, qint64 durationMs)
{
    // ifnull: nobody signed in is the empty marker, which Qt binds as NULL.
    run(QStringLiteral("INSERT OR REPLACE INTO positions (account, url, position_ms, duration_ms, saved_at) "
                       "VALUES (ifnull(?, ''), ?, ?, ?, ?)"),
        { account, url, positionMs, durationMs, QDateTime::currentMSecsSinceEpoch() });
    // Rows saved in the same millisecond are told apart by their row id, which grows with
    // every insert (a replaced row is inserted anew).
    run(QStringLiteral(
            "DELETE FROM positions WHERE account = ifnull(?, '') AND rowid NOT IN (SELECT rowid "
            "FROM positions WHERE account = ifnull(?, '') ORDER BY saved_at DESC, rowid DESC LIMIT ?)"),
        { account, account, PositionStore::maxRowsPerAccount });
}

std::optional<PositionStore::Saved> PositionTable::find(const QString &account, const QString &url)
{
    QSqlQuery query
        = run(QStringLiteral(
                  "SELECT position_ms, duration_ms FROM positions WHERE account = ifnull(?, '') AND url = ?"),
            { account, url });
    // A failed query and a missing row both give nullopt.
    if (!query.isActive() || !query.next())
        return std::nullopt;
    bool positionOk = false;
    bool durationOk = false;
    const PositionStore::Saved saved { query.value(0).toLongLong(&positionOk),
        query.value(1).toLongLong(&durationOk) };
    // A row is trusted only if both values parse, the length is in (0, maxDurationMs], and the
    // position lies between 0 and the length.
    if (!positionOk || !durationOk || saved.durationMs <= 0 || saved.durationMs > PositionStore::maxDurationMs
        || saved.positionMs < 0 || saved.positionMs > saved.durationMs) {
        Console::line(QStringLiteral("Playback positions: a damaged row is ignored"));
        return std::nullopt;
    }
    return saved;
}

PositionStore &PositionStore::instance()
{
    // Owned by the application object so that its thread ends while Qt is still up.
    static QPointer<PositionStore> store;
    // The QPointer clears when the store is deleted, so a later call would build a new one.
    if (!store) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        // The folder is created first so SQLite can create the file inside it.
        QDir().mkpath(folder);
        store = new PositionStore(
            folder + QStringLiteral("/playback-positions.sqlite"), QCoreApplication::instance());
        SqliteFile::deleteBeforeConnectionsClose(store);
    }
    return *store;
}

PositionStore::PositionStore(const QString &databasePath, QObject *parent)
    : QObject(parent), m_thread(QThread::create([this] { runJobs(); }))
{
    m_thread->setObjectName(QStringLiteral("PositionStore"));
    // This job is queued before the thread starts, so it runs before any other job.
    post([this, databasePath] { m_table = std::make_unique<PositionTable>(databasePath); });
    m_thread->start(QThread::LowPriority);
}

PositionStore::~PositionStore()
{
    {
        const std::lock_guard lock(m_mutex);
        // The flag is set under the lock so the worker's wait predicate cannot miss it.
        m_closing = true;
    }
    m_wake.notify_one();
    // wait() returns only after every queued job has run and the table is gone.
    m_thread->wait();
    delete m_thread;
}

void PositionStore::post(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void PositionStore::runJobs()
{
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            // The predicate guards against spurious wake-ups.
            m_wake.wait(lock, [this] { return !m_jobs.empty() || m_closing; });
            // The loop exits only once the queue is empty, so saves posted before closing are
            // still written.
            if (m_jobs.empty())
                break;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // The job runs outside the lock, so posting is never blocked by a slow statement.
        job();
    }
    // Qt SQL connections may only be used from the thread that created them, so the table is also
    // destroyed on this thread.
    m_table.reset();
}

bool PositionStore::accepts(const QString &account, const QString &url)
{
    // These limits on the address and account length also decide what PlaybackMemory looks up.
    return !url.isEmpty() && url.size() <= maxUrlLength && account.size() <= maxAccountLength;
}

void PositionStore::save(const QString &account, const QString &url, qint64 positionMs, qint64 durationMs)
{
    if (!accepts(account, url) || durationMs <= 0 || durationMs > maxDurationMs)
        return;
    // Worked example: with a length of 120 000, a position of -200 is stored as 0 and 130 000 as
    // 120 000.
    const qint64 position = std::clamp<qint64>(positionMs, 0, durationMs);
    post([this, account, url, position, durationMs] { m_table->save(account, url, position, durationMs); });
}

QCoro::Task<std::optional<PositionStore::Saved>> PositionStore::saved(QString account, QString url)
{
    if (!accepts(account, url))
        co_return std::nullopt;
    // std::function needs a copyable callable but QPromise can only be moved, so it is shared
    // through a pointer.
    auto promise = std::make_shared<QPromise<std::optional<Saved>>>();
    QFuture<std::optional<Saved>> future = promise->future();
    // The promise is started before the job is posted, so the future never looks finished too
    // early.
    promise->start();
    post([this, promise, account, url] {
        promise->addResult(m_table->find(account, url));
        promise->finish();
    });
    co_return co_await future;
}
