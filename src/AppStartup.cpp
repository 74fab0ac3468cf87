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
#include <QTimer>

#include <memory>

namespace AppStartup {

namespace {
void loadFonts(const QStringList &patterns)
{
    const QDir fonts(QStringLiteral(":/fonts"));
    for (const QString &name : fonts.entryList(patterns)) {
        if (QFontDatabase::addApplicationFont(fonts.filePath(name)) < 0)
            Console::line(QStringLiteral("Font could not be loaded: ") + name);
    }
}

// The first screen needs only PT Sans and the icons; the typefaces of later screens
// and the window icon are loaded once the first frame is on screen, to start faster.
void loadStartFonts()
{
    loadFonts({ QStringLiteral("PTSans-*.ttf"), QStringLiteral("MaterialIcons-*.ttf") });
    QFont font(QStringLiteral("PT Sans"));
    font.setPointSize(11);
    QGuiApplication::setFont(font);
}

void loadTheRestAfterFirstFrame(QQuickWindow *window)
{
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(window, &QQuickWindow::frameSwapped, window, [connection] {
        QObject::disconnect(*connection);
        QTimer::singleShot(0, [] {
            loadFonts({ QStringLiteral("Lato-*.ttf"), QStringLiteral("Poppins-*.ttf") });
            QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/Images/kestrune-desktop.png")));
        });
    });
}
} // namespace

void prepare(QGuiApplication &app)
{
    app.setOrganizationName(QStringLiteral("Kestrune"));
    app.setApplicationName(QStringLiteral("kestrune-desktop"));
    app.setApplicationDisplayName(QStringLiteral("Kestrune"));
    app.setDesktopFileName(QStringLiteral("kestrune-desktop"));
    // A phone app would lock the orientation to portrait here; a desktop window has none.
    loadStartFonts();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppSettings::instance();
}

QWindow *loadShell(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral(":/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Kestrune/MyApp.qml")));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QWindow *>(engine.rootObjects().constFirst());
}

void placeAndShow(QWindow *window)
{
    window->setWindowStates(Qt::WindowNoState);
    window->resize(1000, 700);
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        QRect frame(QPoint(), window->size());
        frame.moveCenter(screen->availableGeometry().center());
        window->setPosition(frame.topLeft());
    }
    if (auto *quickWindow = qobject_cast<QQuickWindow *>(window))
        loadTheRestAfterFirstFrame(quickWindow);
    window->show();
    window->requestActivate();
}

} // namespace AppStartup
