#pragma once

#include <QRect>
#include <QSize>

#include <functional>

class QGuiApplication;
class QQmlApplicationEngine;
class QQuickWindow;
class QWindow;

// Start-up pieces shared by the app, its GUI tests and the start-up benchmark.
namespace AppStartup {
// The app's one id: the launcher's name (org.kestrune.desktop.desktop), the AppStream id, the
// icon's name, the Wayland app id and the X11 window's instance name.
constexpr const char *appId = "org.kestrune.desktop";

// Identity, bundled fonts, Material style and settings, and the workers that warm up the
// graphics driver and the image formats; call right after the application object.
void prepare(QGuiApplication &app);
// Loads the root component into the engine; returns its window, or nullptr on failure.
QWindow *loadShell(QQmlApplicationEngine &engine);
// Runs work once on the GUI thread when the window's first frame is on screen.
void afterFirstFrame(QQuickWindow *window, std::function<void()> work);
// The window's normal size.
inline constexpr QSize normalSize { 1000, 700 };
// Where the window goes on a screen whose available area is `available`: its normal size,
// centred, when it fits; else as much of it as fits, within the area.
QRect normalGeometry(const QRect &available);
// Brings the window to its normal state (normalGeometry) on the screen under the pointer,
// then shows and focuses it; the window icon (and, where the bundled typefaces could not be
// put in a font folder, those of later screens) follows the first frame.
void placeAndShow(QWindow *window);
} // namespace AppStartup
