/*
 * Keeps one process-wide notices object that is never deleted; create() gives QML that same object
 * under C++ ownership, and error() and success() log the text before emitting through it.
 */
#include "Notices.h"

#include "Console.h"

#include <QJSEngine>

Notices *Notices::instance()
{
    static Notices *notices = new Notices;
    return notices;
}

Notices *Notices::create(QQmlEngine *, QJSEngine *)
{
    QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
    return instance();
}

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
