/*
 * The timer is armed at construction; finish() restarts it at zero, so a pending wait() resumes on
 * the next loop turn and returns true.
 */
#include "Deadline.h"

#include <QCoroSignal>

Deadline::Deadline(std::chrono::milliseconds limit)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setSingleShot(true);
    m_timer.start(limit);
}

void Deadline::finish()
{
    m_finished = true;
    m_timer.start(0);
}

QCoro::Task<bool> Deadline::wait()
{
    if (!m_finished)
        co_await qCoro(&m_timer, &QTimer::timeout);
    co_return m_finished;
}
