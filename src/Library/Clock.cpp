/*
 * Clock::current() hands out the installed clock if there is one, otherwise a static system clock
 * whose delayed calls run on single-shot Qt timers. ManualClock keeps its planned calls in a list,
 * each with a shared alive flag. The handle's destructor clears that flag, and advance() runs the
 * calls that are due and still alive.
 */
#include "Clock.h"

#include <QTimer>

#include <algorithm>

namespace {

class TimerCall : public PendingCall {
public:
    TimerCall(std::chrono::milliseconds delay, QObject *context, std::function<void()> call)
    {
        m_timer.setSingleShot(true);
        m_timer.setTimerType(Qt::PreciseTimer);
        QPointer<QObject> guard(context);
        // The call runs only while the timer exists. Because the timer is a member, destroying the
        // handle stops it. Connecting with `context` as receiver drops the call once that object
        // is destroyed.
        QObject::connect(&m_timer, &QTimer::timeout, context, [guard, call = std::move(call)] {
            if (guard)
                call();
        });
        m_timer.start(delay);
    }

private:
    QTimer m_timer;
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTimeUtc(); }
    std::unique_ptr<PendingCall> after(
        std::chrono::milliseconds delay, QObject *context, std::function<void()> call) override
    {
        return std::make_unique<TimerCall>(delay, context, std::move(call));
    }
};

// Not owned; a null pointer means the system clock.
Clock *installed = nullptr;

class ManualCall : public PendingCall {
public:
    explicit ManualCall(std::shared_ptr<bool> alive) : m_alive(std::move(alive)) { }
    // The entry stays in the list until advance() removes it once due; the cleared flag makes
    // advance() and pending() skip it.
    ~ManualCall() override { *m_alive = false; }

private:
    std::shared_ptr<bool> m_alive;
};

} // namespace

Clock &Clock::current()
{
    static SystemClock system;
    return installed ? *installed : system;
}

void Clock::setCurrent(Clock *clock)
{
    installed = clock;
}

QDateTime ManualClock::now() const
{
    static const QDateTime start(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    return start.addMSecs(m_now.count());
}

std::unique_ptr<PendingCall> ManualClock::after(
    std::chrono::milliseconds delay, QObject *context, std::function<void()> call)
{
    auto alive = std::make_shared<bool>(true);
    m_planned.push_back({ m_now + delay, context, std::move(call), alive });
    return std::make_unique<ManualCall>(alive);
}

void ManualClock::advance(std::chrono::milliseconds by)
{
    m_now += by;
    std::vector<Planned> due;
    // Due calls are moved out before any of them runs, so a call that plans another one adds to
    // the list safely; that new call fires only on a later advance(). A call timed exactly at
    // m_now counts as due. stable_partition keeps the due calls in the order they were planned,
    // not in the order of their times.
    auto split = std::stable_partition(
        m_planned.begin(), m_planned.end(), [this](const Planned &planned) { return planned.at > m_now; });
    std::move(split, m_planned.end(), std::back_inserter(due));
    m_planned.erase(split, m_planned.end());
    for (Planned &planned : due)
        if (*planned.alive && planned.context)
            planned.call();
}

int ManualClock::pending() const
{
    return int(std::count_if(m_planned.begin(), m_planned.end(),
        [](const Planned &planned) { return *planned.alive && planned.context; }));
}
