#pragma once
#include <QDBusConnection>

#include <optional>

// The desktop session's message bus, through which the app meets the desktop (media
// controls, screen saver, notifications). Without one, those are left out: one console line
// per run says so, and playback and saves go on as before.
namespace SessionBus {

// The session bus when it is connected; nullopt otherwise.
std::optional<QDBusConnection> connection();
// Raises and focuses the app's window, as a click on its media controls or its
// notification asks.
void raiseWindow();

} // namespace SessionBus
