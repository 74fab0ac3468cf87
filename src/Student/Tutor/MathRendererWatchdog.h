#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

class QJSEngine;

// Interrupts the math engine's script when one piece of work runs past its time, from a
// thread of its own (the engine's thread is the one that is stuck). Once quitting, it
// interrupts at once whatever runs and whatever starts.
class MathRendererWatchdog {
public:
    MathRendererWatchdog() = default;
    ~MathRendererWatchdog();
    MathRendererWatchdog(const MathRendererWatchdog &) = delete;
    MathRendererWatchdog &operator=(const MathRendererWatchdog &) = delete;

    // Times the work about to run on `engine`. The engine is interrupted after `limit`.
    void arm(QJSEngine *engine, std::chrono::milliseconds limit);
    // The work has ended; the engine runs freely again.
    void disarm();
    // Interrupts the running work and all work to come.
    void quit();

private:
    void watch();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    QJSEngine *m_engine = nullptr; // armed while set
    std::chrono::steady_clock::time_point m_deadline;
    bool m_fired = false; // the armed work has been interrupted
    bool m_quitting = false;
    std::thread m_thread;
};
