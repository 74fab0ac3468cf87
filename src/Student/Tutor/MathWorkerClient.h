#pragma once
#include "MathProtocol.h"
#include "MathRenderer.h"

#include <QElapsedTimer>
#include <QObject>
#include <QProcess>
#include <QTimer>

#include <optional>

// The app's side of the math worker, on the renderer's thread: starts the worker program,
// hands it the waiting formulas one at a time, and kills it when a formula runs past its
// time limit or the worker breaks the protocol. A worker that crashes or meets its memory
// ceiling fails the formula it was drawing; the next formula starts another worker.
class MathWorkerClient : public QObject {
    Q_OBJECT
public:
    explicit MathWorkerClient(MathRenderer *renderer);

    // The worker program: $KESTRUNE_MATH_WORKER, else kestrune-math beside the app or in
    // its libexec folder; empty when there is none.
    static QString program();

public slots:
    // Unless a worker runs already.
    void startWorker();
    // Gives the worker the next formula if it is free.
    void pump();
    // Kills the worker for good (the app is quitting).
    void stop();

private:
    void readReplies();
    void workerEnded();
    void timedOut();
    // The formula being drawn fails with `why`.
    void endCurrent(const QString &why);
    void kill();

    MathRenderer *m_renderer;
    QProcess m_process;
    MathProtocol::Reader m_reader { MathProtocol::maxReplyBody };
    QTimer m_timer; // the worker's loading, then each formula
    QElapsedTimer m_clock;
    bool m_loaded = false;
    bool m_killed = false; // by us: its end is no failure to start
    bool m_stopped = false;
    std::optional<MathRenderer::Next> m_current;
    quint32 m_id = 0;
};
