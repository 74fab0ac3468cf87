#pragma once
#include <QCoroTask>
#include <QString>

#include <utility>

// Lets a call run that nobody waits for (activity events, player calls, a screen's action
// started from QML). Its failure is printed as "<what> failed: <reason>" instead of being
// lost without a trace.
void detach(QCoro::Task<void> task, const QString &what);

// The same for a task with a result, which nobody reads.
template<typename T> void detach(QCoro::Task<T> task, const QString &what)
{
    detach([](QCoro::Task<T> running) -> QCoro::Task<void> { co_await std::move(running); }(std::move(task)),
        what);
}
