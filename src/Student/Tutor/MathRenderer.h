#pragma once
#include "MathRendererWatchdog.h"

#include <QByteArray>
#include <QCache>
#include <QDeadlineTimer>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QWaitCondition>

#include <atomic>
#include <chrono>
#include <optional>

class MathWorker;

// TeX formulas drawn as SVG by MathJax, run in Qt's own JS engine on a thread of its own.
// The engine loads in the background (about a second) once start() is called; formulas
// asked for before that wait in line. Rendered formulas are kept, the least recently used
// given up first once they take more than `cacheBytes`. A formula longer than `maxTexLength`
// is not rendered, and one still running after its time limit is interrupted: both come back
// as errors, which the chat shows as TeX.
// The engine holds about 60 MB: once no chat has held it for `defaultIdleUnload`, it is
// unloaded, and it loads again in the background when a chat next holds it.
class MathRenderer : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype maxTexLength = 5000;
    static constexpr std::chrono::milliseconds defaultTimeLimit { 2000 };
    static constexpr qsizetype cacheBytes = 64 * 1024 * 1024;
    // The largest formula picture, in device pixels (about 4 megapixels).
    static constexpr double maxPictureArea = 4'000'000;
    static constexpr std::chrono::milliseconds defaultIdleUnload = std::chrono::minutes(2);

    // A rendered formula. Lengths in pixels for a 16 px font; `depth` is how far the
    // formula reaches below the text's baseline.
    struct Formula {
        QByteArray svg;
        double width = 0;
        double height = 0;
        double depth = 0;
        QString error; // a TeX mistake, or an engine that could not start

        bool ok() const { return error.isEmpty(); }
        // Whether its picture at `pixelRatio` stays within maxPictureArea.
        bool fits(double pixelRatio) const
        {
            return width * height * pixelRatio * pixelRatio <= maxPictureArea;
        }
    };

    static MathRenderer *instance();

    // Starts loading the engine in the background; later calls do nothing.
    void start();
    // A chat on screen keeps the engine loaded (loading it again if it was unloaded) until
    // it lets go; `idle` is how long the engine stays once nothing holds it.
    void hold();
    void letGo();
    void setIdleUnloadDelay(std::chrono::milliseconds idle) { m_idleUnload.setInterval(idle); }
    // Loaded (or failed to load); false again once the engine is unloaded.
    bool isReady() const;
    // Whether formulas asked for through formula() are still waiting to be drawn.
    bool isBusy() const;

    // The formula when it has been rendered; otherwise it is queued (the engine started if
    // need be), rendered() follows, and the answer is empty for now. Never waits.
    std::optional<Formula> formula(const QString &tex, bool display);
    // Waits for the engine and the formula until `deadline`; past it, or once the app is
    // quitting, the answer is an error.
    Formula renderNow(const QString &tex, bool display, QDeadlineTimer deadline = QDeadlineTimer::Forever);
    // How long one formula may run (defaultTimeLimit unless a test sets it).
    void setTimeLimit(std::chrono::milliseconds limit) { m_timeLimit = limit.count(); }
    // Waits until the engine has loaded (or failed to); false when it failed.
    bool waitUntilReady();

    static QString key(const QString &tex, bool display);

signals:
    void ready();
    // A formula asked for through formula() is now available under this key.
    void rendered(const QString &key);

private:
    friend class MathWorker;
    MathRenderer();
    // Interrupts the engine and waits for its thread: the app quits promptly even in the
    // middle of a formula that would take long.
    void stop();
    void store(const QString &key, const Formula &formula);
    // The error for a formula that is not given to the engine at all.
    static std::optional<Formula> refused(const QString &tex);

    QThread m_thread;
    MathWorker *m_worker = nullptr;
    MathRendererWatchdog m_watchdog;
    mutable QMutex m_mutex;
    QWaitCondition m_stored; // a renderNow() formula is done, or the renderer stops
    QCache<QString, Formula> m_cache { cacheBytes };
    QSet<QString> m_queued;
    bool m_stopping = false;
    std::atomic<qint64> m_timeLimit = defaultTimeLimit.count(); // ms
    bool m_started = false;
    bool m_ready = false; // loaded or failed
    bool m_loaded = false;
    int m_holders = 0;
    QTimer m_idleUnload;
};
