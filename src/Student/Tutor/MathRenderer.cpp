/*
 * Queues formula jobs under m_mutex for a MathWorkerClient that runs on m_thread. Callers on any
 * thread use formula(), which never blocks and is answered later by rendered(), or renderNow(),
 * which blocks on m_done. Both check the length limit and the cache, add a Job under key(), and
 * poke() the client. On its thread the client calls takeNext(), finish(), failAll() and
 * setReady(); finish() caches the result, charges engine time to each budgeted answer and wakes
 * the waiters. stop() blocks on the client, so it cannot run on m_thread itself.
 */
#include "MathRenderer.h"

#include "MathWorkerClient.h"

#include <QCoreApplication>
#include <QGuiApplication>

namespace {

const QString stoppedError = QStringLiteral("the math engine has stopped");

} // namespace

MathRenderer::MathRenderer()
{
    m_thread.setObjectName(QStringLiteral("MathRenderer"));
    m_client = new MathWorkerClient(this);
    m_client->moveToThread(&m_thread);
    // The client is deleted on its own thread once the thread's event loop has ended.
    connect(&m_thread, &QThread::finished, m_client, &QObject::deleteLater);
    // Post routines run as QCoreApplication is destroyed, so the worker is stopped before the app
    // exits.
    qAddPostRoutine([] { MathRenderer::instance()->stop(); });
}

MathRenderer *MathRenderer::instance()
{
    // Built on the first call and never deleted; the post routine only stops it.
    static MathRenderer *renderer = new MathRenderer;
    return renderer;
}

void MathRenderer::start()
{
    {
        QMutexLocker lock(&m_mutex);
        // Once stopping, nothing starts again.
        if (m_stopping)
            return;
        if (!m_started) {
            m_started = true;
            // Pictures are drawn for the screen's density as the app starts.
            if (qGuiApp)
                m_scale = std::clamp(qGuiApp->devicePixelRatio(), 1.0, 4.0);
            m_thread.start();
        }
    }
    // Queued on every call, even once the thread runs, and run on the client's thread.
    QMetaObject::invokeMethod(m_client, &MathWorkerClient::startWorker, Qt::QueuedConnection);
}

void MathRenderer::poke()
{
    start();
    // start() first, so that the thread is running and the worker starting before the queued pump.
    QMetaObject::invokeMethod(m_client, &MathWorkerClient::pump, Qt::QueuedConnection);
}

void MathRenderer::stop()
{
    {
        QMutexLocker lock(&m_mutex);
        // Set before the running check, so later calls fail with stoppedError and blocked waiters
        // wake even if the thread never started.
        m_stopping = true;
        m_done.wakeAll();
        if (!m_thread.isRunning())
            return;
    }
    // Blocks until the client has stopped the worker, then ends the thread, whose finished signal
    // deletes the client.
    QMetaObject::invokeMethod(m_client, &MathWorkerClient::stop, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

bool MathRenderer::isBusy() const
{
    QMutexLocker lock(&m_mutex);
    return !m_jobs.isEmpty();
}

bool MathRenderer::isReady() const
{
    QMutexLocker lock(&m_mutex);
    return m_ready;
}

qint64 MathRenderer::workerProcessId() const
{
    QMutexLocker lock(&m_mutex);
    return m_processId;
}

QString MathRenderer::key(const QString &tex, bool display)
{
    // E.g. "x^2" in display mode gives "d:x^2", so inline and display forms are separate jobs and
    // cache entries.
    return (display ? QStringLiteral("d:") : QStringLiteral("i:")) + tex;
}

MathRenderer::Formula MathRenderer::failed(const QString &why)
{
    Formula formula;
    formula.error = why;
    return formula;
}

std::optional<MathRenderer::Formula> MathRenderer::refused(const QString &tex)
{
    // Measured in QString characters, before any lock is taken.
    if (tex.size() <= maxTexLength)
        return std::nullopt;
    return failed(QStringLiteral("the formula is too long to draw"));
}

bool MathRenderer::enqueue(const QString &key, const QString &tex, bool display)
{
    // A duplicate keeps the queued job; callers then add their answer or waiter to it.
    if (m_jobs.contains(key))
        return false;
    m_jobs.insert(key, Job { tex, display, {}, {} });
    m_order.append(key);
    return true;
}

std::optional<MathRenderer::Formula> MathRenderer::formula(const QString &tex, bool display, quint64 answer)
{
    if (std::optional<Formula> tooLong = refused(tex))
        return tooLong;
    const QString name = key(tex, display);
    {
        QMutexLocker lock(&m_mutex);
        if (const Formula *found = m_cache.object(name))
            return *found;
        if (m_stopping)
            return failed(stoppedError);
        // operator[] creates the answer's budget on first use; answer 0 has none.
        Budget *budget = answer ? &m_budgets[answer] : nullptr;
        // Only a new formula counts against the limit: with 200 counted, a new TeX fails, but one
        // already queued still joins.
        if (budget
            && (budget->spent(m_answerEngineTime)
                || (!m_jobs.contains(name) && budget->formulas >= maxFormulasPerAnswer)))
            return failed(QStringLiteral("the answer has more math than is drawn"));
        if (enqueue(name, tex, display) && budget)
            ++budget->formulas;
        // The answer is recorded even when the job was already queued by another.
        m_jobs[name].answers.insert(answer); // 0 too: an answer without a budget wants it
    }
    poke();
    return std::nullopt;
}

void MathRenderer::cancel(quint64 answer)
{
    QMutexLocker lock(&m_mutex);
    // The budget is created if missing, so any later formula() for this answer fails at once.
    m_budgets[answer].cancelled = true;
    for (auto it = m_jobs.begin(); it != m_jobs.end();) {
        it->answers.remove(answer);
        // A job is dropped only when no other answer and no renderNow() waiter wants it; its key
        // stays in m_order until takeNext() skips it.
        if (it->answers.isEmpty() && it->waiters.isEmpty())
            it = m_jobs.erase(it);
        else
            ++it;
    }
}

MathRenderer::Formula MathRenderer::renderNow(const QString &tex, bool display, QDeadlineTimer deadline)
{
    if (std::optional<Formula> tooLong = refused(tex))
        return *tooLong;
    const QString name = key(tex, display);
    // Shared so that finish() can write the result through the job's copy while this thread still
    // holds it.
    auto waiter = std::make_shared<Waiter>();
    {
        QMutexLocker lock(&m_mutex);
        if (const Formula *found = m_cache.object(name))
            return *found;
        if (m_stopping)
            return failed(stoppedError);
        enqueue(name, tex, display);
        m_jobs[name].waiters.append(waiter);
    }
    poke();
    QMutexLocker lock(&m_mutex);
    // m_done is shared by all formulas, so the loop rechecks its own result after each wake; a
    // timed-out wait ends it.
    while (!waiter->formula && !m_stopping)
        if (!m_done.wait(&m_mutex, deadline))
            break;
    if (waiter->formula)
        return *waiter->formula;
    // Given up: the formula is drawn still if others wait for it.
    if (auto job = m_jobs.find(name); job != m_jobs.end()) {
        job->waiters.removeOne(waiter);
        if (job->answers.isEmpty() && job->waiters.isEmpty())
            m_jobs.erase(job);
    }
    return failed(m_stopping ? stoppedError : QStringLiteral("the formula was not drawn in time"));
}

bool MathRenderer::waitUntilReady()
{
    start();
    QMutexLocker lock(&m_mutex);
    while (!m_ready && !m_stopping)
        m_done.wait(&m_mutex);
    // Stopping before the worker loaded leaves m_processId at 0, so this returns false.
    return m_processId != 0;
}

std::optional<MathRenderer::Next> MathRenderer::takeNext()
{
    QList<QString> spent;
    std::optional<Next> next;
    {
        QMutexLocker lock(&m_mutex);
        // Keys are taken oldest first until a wanted job is found; keys of erased jobs are
        // skipped.
        while (!next && !m_order.isEmpty()) {
            const QString name = m_order.takeFirst();
            const auto job = m_jobs.constFind(name);
            if (job == m_jobs.cend())
                continue; // cancelled, or drawn already
            // Wanted when any renderNow() waiter exists, any answer is 0, or any answer's budget
            // is not spent; value() gives an unspent default for an unknown answer.
            const bool wanted = !job->waiters.isEmpty()
                || std::any_of(job->answers.cbegin(), job->answers.cend(), [this](quint64 answer) {
                       return answer == 0 || !m_budgets.value(answer).spent(m_answerEngineTime);
                   });
            if (wanted) {
                next = Next { name, job->tex, job->display };
                continue;
            }
            // An unwanted job is dropped and its key reported once the lock is released.
            m_jobs.erase(job);
            spent.append(name);
        }
    }
    // Their answers show them as TeX now.
    for (const QString &name : spent)
        emit rendered(name);
    return next;
}

void MathRenderer::finish(const QString &name, const Formula &formula, qint64 engineMs)
{
    {
        QMutexLocker lock(&m_mutex);
        // Cost is the PNG bytes, two bytes per key character and 64 more; QCache evicts least
        // recently used entries past cacheBytes and stores no entry costing more than that.
        m_cache.insert(name, new Formula(formula), formula.png.size() + name.size() * 2 + 64);
        // take() yields an empty Job when the key was already dropped, so the formula is still
        // cached but charges no one.
        const Job job = m_jobs.take(name);
        for (const quint64 answer : job.answers)
            if (answer != 0)
                m_budgets[answer].engineMs += engineMs;
        for (const std::shared_ptr<Waiter> &waiter : job.waiters)
            waiter->formula = formula;
        m_done.wakeAll();
    }
    // Emitted after the lock is released, so handlers may call back into the renderer.
    emit rendered(name);
}

void MathRenderer::failAll(const QString &why)
{
    QList<QString> names;
    {
        QMutexLocker lock(&m_mutex);
        // The keys are copied under the lock, and each finish() then takes the lock again on its
        // own.
        names = m_jobs.keys();
        m_order.clear();
    }
    // Kept like any other answer, so that redrawing their messages does not start a worker
    // that cannot start again and again.
    for (const QString &name : names)
        finish(name, failed(why), 0);
}

void MathRenderer::setReady(bool loaded, qint64 processId)
{
    {
        QMutexLocker lock(&m_mutex);
        // After the worker exits this is set with loaded false and processId 0, and no ready() is
        // emitted.
        m_ready = loaded;
        m_processId = processId;
        m_done.wakeAll();
    }
    if (loaded)
        emit ready();
}

bool MathRenderer::hasWork() const
{
    QMutexLocker lock(&m_mutex);
    return !m_jobs.isEmpty();
}
