#pragma once
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class QThread;

class PositionTable;

// Where each account's players left their media: one row per account and media address
// with the position and the length, in an SQLite file of the app's data folder. Reads
// and writes run in order on a thread of its own with its own connection, so a save while
// a video plays never holds up a frame. What is kept is bounded: an address longer than
// maxUrlLength, or an account marker longer than maxAccountLength, is not kept, and each
// account keeps only its maxRowsPerAccount newest rows. A file that cannot be opened is
// made anew (one console line); failing that, the positions live in memory for this run.
class PositionStore : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxUrlLength = 2048;
    static constexpr qsizetype maxAccountLength = 128;
    static constexpr int maxRowsPerAccount = 500;
    // A week: anything longer read from the file is taken for damage.
    static constexpr qint64 maxDurationMs = 7LL * 24 * 3600 * 1000;

    struct Saved {
        qint64 positionMs = 0;
        qint64 durationMs = 0;
        friend bool operator==(const Saved &, const Saved &) = default;
    };

    // The app's store, in QStandardPaths::AppDataLocation. Belongs to the application object.
    static PositionStore &instance();
    explicit PositionStore(const QString &databasePath, QObject *parent = nullptr);
    // Carries out every save still queued before it closes.
    ~PositionStore() override;

    // Whether a position under these keys would be kept at all.
    static bool accepts(const QString &account, const QString &url);

    // Queues the save and returns at once. The position is kept within 0 and the length;
    // nothing is kept without a known length (durationMs > 0) or under keys accepts() refuses.
    void save(const QString &account, const QString &url, qint64 positionMs, qint64 durationMs);
    // What `account` last saved for `url`, after every save queued before this call; nullopt
    // when there is nothing, or what is there makes no sense.
    QCoro::Task<std::optional<Saved>> saved(QString account, QString url);

private:
    // Runs `job` on the store's thread, after the jobs queued before it.
    void post(std::function<void()> job);
    // The thread's loop: the jobs in order until the store goes and none is left. Not Qt's
    // event loop: events posted while the application object is being destroyed are lost,
    // and with them the last saves.
    void runJobs();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_closing = false;
    QThread *m_thread;
    // Made, used and dropped on m_thread only.
    std::unique_ptr<PositionTable> m_table;
};
