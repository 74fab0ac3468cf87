#pragma once

class QGuiApplication;
class QQmlApplicationEngine;
class QWindow;

// Start-up pieces shared by the app, its GUI tests and the start-up benchmark.
namespace AppStartup {
// Identity, bundled fonts, Material style and settings; call right after the application object.
void prepare(QGuiApplication &app);
// Loads the root component into the engine; returns its window, or nullptr on failure.
QWindow *loadShell(QQmlApplicationEngine &engine);
// Brings the window to its normal 1000x700 state, centred on the screen under the pointer,
// then shows and focuses it.
void placeAndShow(QWindow *window);
} // namespace AppStartup
