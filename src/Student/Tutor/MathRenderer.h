#pragma once
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>

#include <optional>

class MathWorker;

// TeX formulas drawn as SVG by MathJax, run in Qt's own JS engine on a thread of its own.
// The engine loads in the background (about a second) once start() is called; formulas
// asked for before that wait in line. Every formula is rendered once per run and kept.
class MathRenderer : public QObject {
    Q_OBJECT
public:
    // A rendered formula. Lengths in pixels for a 16 px font; `depth` is how far the
    // formula reaches below the text's baseline.
    struct Formula {
        QByteArray svg;
        double width = 0;
        double height = 0;
        double depth = 0;
        QString error; // a TeX mistake, or an engine that could not start

        bool ok() const { return error.isEmpty(); }
    };

    static MathRenderer *instance();

    // Starts loading the engine in the background; later calls do nothing.
    void start();
    bool isReady() const;
    // Whether formulas asked for through formula() are still waiting to be drawn.
    bool isBusy() const;

    // The formula when it has been rendered; otherwise it is queued (the engine started if
    // need be), rendered() follows, and the answer is empty for now. Never waits.
    std::optional<Formula> formula(const QString &tex, bool display);
    // Waits for the engine and the formula (tests and benchmarks).
    Formula renderNow(const QString &tex, bool display);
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
    void stop();
    void store(const QString &key, const Formula &formula);

    QThread m_thread;
    MathWorker *m_worker = nullptr;
    mutable QMutex m_mutex;
    QHash<QString, Formula> m_cache;
    QSet<QString> m_queued;
    bool m_started = false;
    bool m_ready = false; // loaded or failed
    bool m_loaded = false;
};
