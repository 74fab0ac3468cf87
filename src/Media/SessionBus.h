#pragma once
#include <QDBusConnection>
#include <QDBusError>
#include <QString>

#include <optional>

// The desktop session's message bus, through which the app meets the desktop (media
// controls, screen saver, notifications). Without one, those are left out: one console line
// per run says so, and playback and saves go on as before.
namespace SessionBus {

// The session bus when it is connected; nullopt otherwise.
std::optional<QDBusConnection> connection();
// A desktop service failed `what` it was asked: one console line per `what` and run.
void tellOnce(const QString &what, const QDBusError &error);
// Raises and focuses the app's window, as a click on its media controls or its
// notification asks.
void raiseWindow();

} // namespace SessionBus
