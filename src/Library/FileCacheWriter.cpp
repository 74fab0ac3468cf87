/*
 * Runs cache-index jobs one after another on m_thread through m_worker, a QObject moved there, so
 * each queued lambda executes on that thread against m_index, the connection opened there. If no
 * second connection is available, the thread is stopped and m_worker cleared, and enqueue then
 * runs each job at once on the caller's thread against m_callerIndex. Each job reports through a
 * QPromise whose future holds any exception it threw.
 */
#include "FileCacheWriter.h"

#include "Console.h"
#include "FileCacheIndex.h"

#include <QPromise>

namespace {

void runInto(QPromise<void> &promise, const FileCacheWriter::Job &job, FileCacheIndex &index)
{
    promise.start();
    try {
        job(index);
    } catch (...) {
        // Caught so a throwing job cannot escape the worker thread's event loop; the future
        // carries it instead.
        promise.setException(std::current_exception());
    }
    promise.finish();
}

} // namespace

FileCacheWriter::FileCacheWriter(FileCacheIndex &index) : m_callerIndex(index)
{
    m_thread.setObjectName(QStringLiteral("FileCacheWriter"));
    m_thread.start();
    m_worker = std::make_unique<QObject>();
    m_worker->moveToThread(&m_thread);
    // Blocking, so m_index is set before the check below, and opened on m_thread so the connection
    // belongs to that thread.
    QMetaObject::invokeMethod(
        m_worker.get(), [this] { m_index = m_callerIndex.anotherConnection(); },
        Qt::BlockingQueuedConnection);
    if (m_index)
        return;
    Console::line(
        QStringLiteral("File cache index: no second connection; writes run on the caller's thread"));
    m_thread.quit();
    m_thread.wait();
    m_worker.reset();
}

FileCacheWriter::~FileCacheWriter()
{
    if (!m_worker)
        return;
    // Queued after every job, so those run first; the connection closes on its own thread.
    QMetaObject::invokeMethod(
        m_worker.get(), [this] { m_index.reset(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

QFuture<void> FileCacheWriter::enqueue(Job job)
{
    // Shared because the queued lambda is copied and outlives this call while the caller keeps the
    // future.
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    if (!m_worker) {
        runInto(*promise, job, m_callerIndex);
        return future;
    }
    QMetaObject::invokeMethod(
        m_worker.get(), [this, promise, job = std::move(job)] { runInto(*promise, job, *m_index); },
        Qt::QueuedConnection);
    return future;
}

void FileCacheWriter::run(Job job)
{
    // waitForFinished rethrows the exception that runInto stored.
    enqueue(std::move(job)).waitForFinished();
}
