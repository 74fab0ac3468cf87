/*
 * Drives the math worker process from the renderer's thread. startWorker() launches it, and
 * readReplies() waits for its ready frame and then matches each reply to the one formula in
 * flight. pump() sends the next formula whenever none is in flight. A single-shot timer limits
 * first the loading and then each formula. On a timeout, a protocol break or a crash, the current
 * formula fails and the process is killed or left to end; workerEnded() then queues pump(), which
 * starts a fresh worker. stop() ends all of this for good.
 */
#include "MathWorkerClient.h"

#include "Library/Console.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {

const QString brokenError = QStringLiteral("the math engine broke off");

} // namespace

MathWorkerClient::MathWorkerClient(MathRenderer *renderer) : m_renderer(renderer)
{
    // Children of this object, so that they move to the renderer's thread with it.
    m_process.setParent(this);
    m_timer.setParent(this);
    m_timer.setSingleShot(true);
    // Its complaints (a crash, a failed load) go to the app's own console.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &MathWorkerClient::readReplies);
    connect(&m_process, &QProcess::finished, this, &MathWorkerClient::workerEnded);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is handled here; a crash or a kill arrives through finished and
        // workerEnded().
        if (error != QProcess::FailedToStart)
            return;
        m_timer.stop();
        Console::line(QStringLiteral("Math shown as TeX: the math engine did not start"));
        m_renderer->failAll(QStringLiteral("the math engine did not start"));
        m_renderer->setReady(true, 0);
    });
    connect(&m_timer, &QTimer::timeout, this, &MathWorkerClient::timedOut);
}

QString MathWorkerClient::program()
{
    const QString named = qEnvironmentVariable("KESTRUNE_MATH_WORKER");
    if (!named.isEmpty())
        return named;
    const QString folder = QCoreApplication::applicationDirPath();
    for (const QString &candidate : { folder + QStringLiteral("/kestrune-math"),
             folder + QStringLiteral("/../libexec/kestrune-desktop/kestrune-math") })
        if (QFileInfo(candidate).isExecutable())
            return candidate;
    return {};
}

void MathWorkerClient::startWorker()
{
    if (m_stopped || m_process.state() != QProcess::NotRunning)
        return;
    m_loaded = false;
    // A fresh reader, so bytes left over from a previous worker are not taken as part of this
    // worker's frames.
    m_reader = MathProtocol::Reader(MathProtocol::maxReplyBody);
    m_renderer->setReady(false, 0);
    const QString worker = program();
    if (worker.isEmpty()) {
        Console::line(QStringLiteral("Math shown as TeX: the math engine is missing"));
        m_renderer->failAll(QStringLiteral("the math engine is missing"));
        m_renderer->setReady(true, 0);
        return;
    }
    // The timer limits loading first; if it runs out with no formula in flight, timedOut() fails
    // all waiting work.
    m_timer.start(MathRenderer::startLimit);
    m_process.start(worker,
        { QStringLiteral("--memory-mb"), QString::number(m_renderer->m_workerMemoryMb.load()),
            QStringLiteral("--idle-ms"), QString::number(m_renderer->m_workerIdle.load()) });
}

void MathWorkerClient::pump()
{
    if (m_stopped || m_current)
        return;
    if (m_process.state() == QProcess::NotRunning) {
        if (m_renderer->hasWork())
            startWorker();
        return;
    }
    // Nothing is sent before the ready frame has arrived.
    if (!m_loaded)
        return;
    m_current = m_renderer->takeNext();
    if (!m_current)
        return;
    // Each request gets a new id so that its reply can be matched to it; being a quint32, the id
    // wraps around.
    ++m_id;
    m_process.write(MathProtocol::encode(
        MathProtocol::Request { m_id, m_current->display, m_renderer->m_scale, m_current->tex }));
    m_clock.start();
    m_timer.start(std::chrono::milliseconds(m_renderer->m_timeLimit.load()));
}

void MathWorkerClient::readReplies()
{
    m_reader.feed(m_process.readAllStandardOutput());
    while (const std::optional<MathProtocol::Frame> frame = m_reader.next()) {
        if (!m_loaded && MathProtocol::isReady(*frame)) {
            m_loaded = true;
            m_timer.stop();
            m_renderer->setReady(true, m_process.processId());
            pump();
            continue;
        }
        const std::optional<MathProtocol::Reply> reply = MathProtocol::reply(*frame);
        // A frame that is no reply, one that arrives with nothing in flight, or one that answers
        // another id breaks the protocol. The formula fails and the worker is killed.
        if (!reply || !m_current || reply->id != m_id) {
            endCurrent(brokenError);
            kill();
            return;
        }
        m_timer.stop();
        MathRenderer::Formula formula;
        formula.error = reply->error;
        formula.png = reply->png;
        formula.scale = m_renderer->m_scale;
        formula.width = reply->width;
        formula.height = reply->height;
        formula.depth = reply->depth;
        // The entry is copied out because m_current is cleared before finish(), which leaves the
        // client free for the pump() that follows.
        const MathRenderer::Next done = *m_current;
        m_current.reset();
        m_renderer->finish(done.key, formula, m_clock.elapsed());
        pump();
    }
    if (m_reader.broken()) {
        endCurrent(brokenError);
        kill();
    }
}

void MathWorkerClient::workerEnded()
{
    m_timer.stop();
    // Both flags are read before they are reset. A worker that had loaded, or one killed by this
    // client, ending with no formula in flight is not a failure to start.
    const bool wasLoaded = m_loaded;
    const bool killed = m_killed;
    m_loaded = false;
    m_killed = false;
    m_renderer->setReady(false, 0);
    if (m_current) {
        Console::line(QStringLiteral("The math engine stopped while drawing a formula"));
        endCurrent(QStringLiteral("the math engine stopped while drawing this formula"));
    } else if (!wasLoaded && !killed && !m_stopped) {
        Console::line(QStringLiteral("Math shown as TeX: the math engine did not start"));
        m_renderer->failAll(QStringLiteral("the math engine did not start"));
        m_renderer->setReady(true, 0);
        return;
    }
    // The next formula starts another worker.
    QMetaObject::invokeMethod(this, &MathWorkerClient::pump, Qt::QueuedConnection);
}

void MathWorkerClient::timedOut()
{
    // A formula in flight fails on its own. Without one, the worker never sent its ready frame, so
    // all waiting formulas fail and the renderer is marked ready with no process.
    if (m_current) {
        endCurrent(QStringLiteral("the formula took too long to draw"));
    } else {
        Console::line(QStringLiteral("Math shown as TeX: the math engine took too long to start"));
        m_renderer->failAll(QStringLiteral("the math engine did not start"));
        m_renderer->setReady(true, 0);
    }
    kill();
}

void MathWorkerClient::endCurrent(const QString &why)
{
    if (!m_current)
        return;
    const MathRenderer::Next done = *m_current;
    m_current.reset();
    m_renderer->finish(done.key, MathRenderer::failed(why), m_clock.elapsed());
}

void MathWorkerClient::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // Nothing more goes to it while it dies; workerEnded() follows.
    m_loaded = false;
    // Marks the coming end as this client's own, so workerEnded() does not report a failed start.
    m_killed = true;
    m_process.kill();
}

void MathWorkerClient::stop()
{
    m_stopped = true;
    m_timer.stop();
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waits at most 2000 ms for the process to end.
    m_process.waitForFinished(2000);
}
