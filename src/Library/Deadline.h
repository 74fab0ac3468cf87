#pragma once
#include <QCoroTask>
#include <QTimer>

#include <chrono>

// A wait that ends at a deadline or as soon as finish() is called, whichever comes first.
// The timer is precise: Qt's default coarse timer may fire up to 5% early, which would
// cut a five-second probe at 4.75 s.
//
// Connect the awaited signal to context() so that its slot runs on the waiting thread
// (a sender living on another thread is queued back) and is dropped with the Deadline.
class Deadline {
public:
    explicit Deadline(std::chrono::milliseconds limit);

    QObject *context() { return &m_timer; }
    void finish();
    // True when finish() came before the deadline.
    QCoro::Task<bool> wait();

private:
    QTimer m_timer;
    bool m_finished = false;
};
