/*
 * Times one piece of script work at a time and interrupts its engine from a watcher thread started
 * on the first arm(). One mutex guards the engine, deadline and flags. Each call notifies the
 * condition variable so that watch() reads them again. After quit(), every running engine and
 * every newly armed one is interrupted at once.
 */
#include "MathRendererWatchdog.h"

#include <QJSEngine>

MathRendererWatchdog::~MathRendererWatchdog()
{
    // quit() comes first, so that watch() leaves its loop and join() can return.
    quit();
    if (m_thread.joinable())
        m_thread.join();
}

void MathRendererWatchdog::arm(QJSEngine *engine, std::chrono::milliseconds limit)
{
    std::lock_guard lock(m_mutex);
    if (m_quitting) {
        engine->setInterrupted(true);
        return;
    }
    if (!m_thread.joinable())
        m_thread = std::thread([this] { watch(); });
    m_engine = engine;
    m_fired = false;
    m_deadline = std::chrono::steady_clock::now() + limit;
    m_changed.notify_all();
}

void MathRendererWatchdog::disarm()
{
    std::lock_guard lock(m_mutex);
    if (m_engine && !m_quitting)
        m_engine->setInterrupted(false);
    m_engine = nullptr;
    m_fired = false;
    m_changed.notify_all();
}

void MathRendererWatchdog::quit()
{
    std::lock_guard lock(m_mutex);
    m_quitting = true;
    if (m_engine)
        m_engine->setInterrupted(true);
    m_changed.notify_all();
}

void MathRendererWatchdog::watch()
{
    std::unique_lock lock(m_mutex);
    while (!m_quitting) {
        if (!m_engine || m_fired) {
            m_changed.wait(lock);
            continue;
        }
        m_changed.wait_until(lock, m_deadline);
        // The wait may end early on a spurious wakeup or a re-arm, so the deadline is checked
        // again before interrupting.
        if (m_engine && !m_fired && std::chrono::steady_clock::now() >= m_deadline) {
            m_engine->setInterrupted(true);
            m_fired = true;
        }
    }
}
