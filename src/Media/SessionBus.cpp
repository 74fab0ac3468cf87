/*
 * Gives the desktop integrations a connected session bus or nothing, a console notice printed once
 * per text, and a way to bring the app's window forward. connection() reports a missing bus
 * through tellOnce, so callers that keep asking add no further lines.
 */
#include "SessionBus.h"

#include "Library/Console.h"

#include <QDBusError>
#include <QGuiApplication>
#include <QSet>
#include <QWindow>

namespace SessionBus {

std::optional<QDBusConnection> connection()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        return bus;
    tellOnce(
        QStringLiteral("No session bus: the desktop's media controls, screen saver and notifications are "
                       "not told of this app"),
        bus.lastError());
    return std::nullopt;
}

void tellOnce(const QString &what, const QDBusError &error)
{
    // Kept for the whole run and keyed on `what` alone, so a second, different error under the
    // same text is not shown.
    static QSet<QString> told;
    if (told.contains(what))
        return;
    told.insert(what);
    Console::line(what + QStringLiteral(" (") + error.message().left(200) + QLatin1Char(')'));
}

void raiseWindow()
{
    // The first visible plain window in Qt's top-level list wins; windows of other types are
    // passed over.
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->type() == Qt::Window) {
            if (window->windowStates() & Qt::WindowMinimized)
                window->showNormal();
            window->raise();
            window->requestActivate();
            return;
        }
    }
}

} // namespace SessionBus
