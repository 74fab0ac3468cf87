#pragma once
#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

// A call planned for later; dropping the handle cancels it.
class PendingCall {
public:
    virtual ~PendingCall() = default;
};

// Where timers and the time of day come from. The default runs on Qt's timers and the
// system time; tests install a clock they move forward by hand, so that "hidden after 3 s"
// or "saved 5 hours ago" needs no waiting.
class Clock {
public:
    virtual ~Clock() = default;
    // The time of day, in UTC.
    virtual QDateTime now() const = 0;
    // Runs `call` once after `delay`, unless the handle is dropped first or `context`
    // is destroyed first.
    virtual std::unique_ptr<PendingCall> after(
        std::chrono::milliseconds delay, QObject *context, std::function<void()> call)
        = 0;

    static Clock &current();
    // Not owned; nullptr restores the system clock.
    static void setCurrent(Clock *clock);
};

// A clock for tests: nothing fires until advance() passes a call's time.
class ManualClock : public Clock {
public:
    ManualClock() { Clock::setCurrent(this); }
    ~ManualClock() override { Clock::setCurrent(nullptr); }
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    // Starts at a fixed time of day and moves only with advance().
    QDateTime now() const override;
    std::unique_ptr<PendingCall> after(
        std::chrono::milliseconds delay, QObject *context, std::function<void()> call) override;
    void advance(std::chrono::milliseconds by);
    // Calls still waiting to fire.
    int pending() const;

private:
    struct Planned {
        std::chrono::milliseconds at;
        QPointer<QObject> context;
        std::function<void()> call;
        std::shared_ptr<bool> alive;
    };
    std::chrono::milliseconds m_now { 0 };
    std::vector<Planned> m_planned;
};
