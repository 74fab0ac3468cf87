#pragma once
#include <QByteArray>
#include <QCache>
#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

class MathWorkerClient;

// TeX formulas drawn as pictures by MathJax, which runs in a worker process of its own
// (kestrune-math): a formula that takes too long is killed with its worker, one that eats
// memory meets the worker's ceiling, and one that crashes the script engine crashes only the
// worker; each of them comes back as an error (the chat shows its TeX), and the next formula
// starts a new worker. The worker loads in the background (about a second) once start() is
// called; formulas asked for before that wait in line, drawn one at a time. Rendered
// formulas are kept, the least recently used given up first once they take more than
// `cacheBytes`. Each answer has a budget: past `maxFormulasPerAnswer` formulas or
// `answerEngineTime` of drawing, the rest of it is not drawn, and cancel() drops what is
// still waiting for an answer. The worker exits after two minutes without work.
class MathRenderer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxTexLength = 5000;
    static constexpr std::chrono::milliseconds defaultTimeLimit { 2000 };
    // How long the worker may take to load its engine.
    static constexpr std::chrono::milliseconds startLimit { 30000 };
    static constexpr qsizetype cacheBytes = 64 * 1024 * 1024;
    // The largest formula picture, in device pixels (about 4 megapixels).
    static constexpr double maxPictureArea = 4'000'000;
    static constexpr int maxFormulasPerAnswer = 200;
    static constexpr std::chrono::milliseconds answerEngineTime { 20000 };
    static constexpr std::chrono::milliseconds defaultWorkerIdle = std::chrono::minutes(2);
    static constexpr int defaultWorkerMemoryMb = 512;

    // A rendered formula: a PNG drawn at `scale` device pixels a pixel. Lengths in pixels
    // for a 16 px font; `depth` is how far the formula reaches below the text's baseline.
    struct Formula {
        QByteArray png;
        double scale = 1;
        double width = 0;
        double height = 0;
        double depth = 0;
        QString error; // a TeX mistake, a formula over a limit, or an engine that stopped

        bool ok() const { return error.isEmpty(); }
        // Whether its picture at `pixelRatio` stays within maxPictureArea.
        bool fits(double pixelRatio) const
        {
            return width * height * pixelRatio * pixelRatio <= maxPictureArea;
        }
    };

    static MathRenderer *instance();

    // Starts the worker in the background unless it runs; a chat calls it when it opens so
    // that formulas are drawn by the time the first answer comes.
    void start();
    // The worker has loaded (or could not start); false again once it has exited.
    bool isReady() const;
    // Whether formulas asked for are still waiting to be drawn.
    bool isBusy() const;

    // The formula when it has been rendered; otherwise it is queued for `answer` (0: an
    // answer without a budget), rendered() follows, and the answer is empty for now. A
    // formula past its answer's budget, or asked for by a cancelled answer, is an error at
    // once. Never waits.
    std::optional<Formula> formula(const QString &tex, bool display, quint64 answer = 0);
    // The answer's formulas still waiting are not drawn, nor any it asks for later.
    void cancel(quint64 answer);
    // Waits for the worker and the formula until `deadline`; past it, or once the app is
    // quitting, the answer is an error. Never on the renderer's own thread.
    Formula renderNow(const QString &tex, bool display, QDeadlineTimer deadline = QDeadlineTimer::Forever);
    // Waits until the worker has loaded (or failed to); false when it failed.
    bool waitUntilReady();

    // Settings of workers started from now on; tests lower them.
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit.count(); }
    void setWorkerIdle(std::chrono::milliseconds idle) { m_workerIdle = idle.count(); }
    void setWorkerMemoryMb(int megabytes) { m_workerMemoryMb = megabytes; }
    void setAnswerEngineTime(std::chrono::milliseconds time) { m_answerEngineTime = time.count(); }
    // The running worker's process id, or 0.
    qint64 workerProcessId() const;

    static QString key(const QString &tex, bool display);

signals:
    void ready();
    // A formula asked for through formula() is now available under this key (or no longer
    // waits: its answer's budget is spent).
    void rendered(const QString &key);

private:
    friend class MathWorkerClient;
    struct Waiter {
        std::optional<Formula> formula;
    };
    struct Job {
        QString tex;
        bool display = false;
        QSet<quint64> answers; // that asked through formula()
        QList<std::shared_ptr<Waiter>> waiters; // in renderNow()
    };
    struct Budget {
        int formulas = 0;
        qint64 engineMs = 0;
        bool cancelled = false;
        bool spent(qint64 engineMsAllowed) const { return cancelled || engineMs >= engineMsAllowed; }
    };
    struct Next {
        QString key;
        QString tex;
        bool display = false;
    };

    MathRenderer();
    // Kills the worker and ends its thread: the app quits at once, whatever is drawing.
    void stop();
    // Called by the client on the renderer's thread.
    std::optional<Next> takeNext();
    void finish(const QString &key, const Formula &formula, qint64 engineMs);
    void failAll(const QString &why);
    void setReady(bool ready, qint64 processId);
    bool hasWork() const;
    // The error for a formula that is not given to the engine at all.
    static std::optional<Formula> refused(const QString &tex);
    static Formula failed(const QString &why);
    // Queues the formula, under the lock; true when it was not queued already.
    bool enqueue(const QString &key, const QString &tex, bool display);
    void poke();

    QThread m_thread;
    MathWorkerClient *m_client = nullptr;
    mutable QMutex m_mutex;
    QWaitCondition m_done; // a renderNow() formula is done, or the renderer stops
    QCache<QString, Formula> m_cache { cacheBytes };
    QHash<QString, Job> m_jobs;
    QList<QString> m_order; // of m_jobs, oldest first (a key taken or dropped stays until reached)
    QHash<quint64, Budget> m_budgets;
    bool m_stopping = false;
    bool m_started = false;
    bool m_ready = false;
    qint64 m_processId = 0;
    double m_scale = 1;
    std::atomic<qint64> m_timeLimit = defaultTimeLimit.count(); // ms
    std::atomic<qint64> m_workerIdle = defaultWorkerIdle.count(); // ms
    std::atomic<int> m_workerMemoryMb = defaultWorkerMemoryMb;
    std::atomic<qint64> m_answerEngineTime = answerEngineTime.count(); // ms
};
