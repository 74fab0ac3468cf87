#include "SessionBus.h"

#include "Library/Console.h"

#include <QDBusError>
#include <QGuiApplication>
#include <QWindow>

namespace SessionBus {

std::optional<QDBusConnection> connection()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected())
        return bus;
    static bool told = false;
    if (!told) {
        told = true;
        Console::line(QStringLiteral("No session bus (%1): the desktop's media controls, screen saver and "
                                     "notifications are not told of this app")
                          .arg(bus.lastError().message().left(200)));
    }
    return std::nullopt;
}

void raiseWindow()
{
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
