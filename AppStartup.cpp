/*
 * Prepares and opens the Qt Quick window in three steps meant to be called in order. prepare()
 * sets the application identity and icon, registers the bundled fonts, picks the Quick style and
 * creates the settings object. loadShell() loads the root QML file and returns its top-level
 * window. placeAndShow() sizes, centres and raises that window. loadShell() returns null both when
 * loading fails and when the root object is not a window.
 */
#include "AppStartup.h"

#include "Library/AppSettings.h"
#include "Library/Console.h"

#include <QCursor>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>

namespace AppStartup {

namespace {
void loadBundledFonts()
{
    const QDir fonts(QStringLiteral(":/fonts"));
    for (const QString &name : fonts.entryList({ QStringLiteral("*.ttf") })) {
        // addApplicationFont returns -1 on failure; each failed font logs one line and the
        // remaining fonts still load.
        if (QFontDatabase::addApplicationFont(fonts.filePath(name)) < 0)
            Console::line(QStringLiteral("Font could not be loaded: ") + name);
    }
    // Set after registration, so the family can resolve to a bundled file.
    QFont font(QStringLiteral("PT Sans"));
    font.setPointSize(11);
    QGuiApplication::setFont(font);
}
} // namespace

void prepare(QGuiApplication &app)
{
    app.setOrganizationName(QStringLiteral("Kestrune"));
    app.setApplicationName(QStringLiteral("kestrune-desktop"));
    app.setApplicationDisplayName(QStringLiteral("Kestrune"));
    app.setDesktopFileName(QStringLiteral("kestrune-desktop"));
    app.setWindowIcon(QIcon(QStringLiteral(":/assets/Images/kestrune-desktop.png")));
    // A phone app would lock the orientation to portrait here; a desktop window has none.
    loadBundledFonts();
    // The style has to be chosen before the engine loads any QML, which is why it is set here and
    // not in loadShell().
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppSettings::instance();
}

QWindow *loadShell(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral(":/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Kestrune/MyApp.qml")));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    // qobject_cast yields null when the root object is not a QWindow.
    return qobject_cast<QWindow *>(engine.rootObjects().constFirst());
}

void placeAndShow(QWindow *window)
{
    // Clearing maximised or full-screen state first lets the 1000×700 size take effect.
    window->setWindowStates(Qt::WindowNoState);
    window->resize(1000, 700);
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(), window->size());
        // On a 1920×1040 available area at the origin, the centre is (959, 519), so the frame's
        // top-left becomes (460, 170).
        frame.moveCenter(screen->availableGeometry().center());
        window->setPosition(frame.topLeft());
    }
    window->show();
    window->requestActivate();
}

} // namespace AppStartup
