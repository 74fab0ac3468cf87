/*
 * Logs each notice with its kind's prefix, then emits it on the shared instance for the toast
 * host.
 */
#include "Notices.h"

#include "Console.h"

void Notices::error(const QString &text)
{
    Console::line(QStringLiteral("ERROR: ") + text);
    emit instance()->shown(Error, text);
}

void Notices::success(const QString &text)
{
    Console::line(QStringLiteral("SUCCESS: ") + text);
    emit instance()->shown(Success, text);
}
