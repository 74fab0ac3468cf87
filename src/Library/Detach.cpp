/*
 * Runs a task that nobody awaits to its end, printing any std::exception it throws through
 * Console::line with the given label.
 */
#include "Detach.h"

#include "Console.h"

#include <exception>

namespace {

QCoro::Task<void> reportFailure(QCoro::Task<void> task, QString what)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &error) {
        Console::line(what + QStringLiteral(" failed: ") + QString::fromUtf8(error.what()));
    }
}

} // namespace

void detach(QCoro::Task<void> task, const QString &what)
{
    reportFailure(std::move(task), what);
}
