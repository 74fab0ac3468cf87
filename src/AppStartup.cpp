#include "AppStartup.h"

#include "AppFonts.h"
#include "AppTranslations.h"

#include "Library/AppSettings.h"
#include "Library/Navigator.h"
#include "Library/Reconnection.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImageReader>
#include <QOpenGLContext>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QThreadPool>

#include <algorithm>

// The path to the first frame of the sign-in screen, in order: the typefaces and the workers
// that warm up the graphics driver and the image formats (prepare), the shell with the
// sign-in screen (loadShell), the window (placeAndShow); whatever the first frame does not
// draw comes after it.
namespace AppStartup {

namespace {
// The first picture on screen (the logo, the check box's checkmark) makes Qt list its
// image-format plug-ins, which loads every one of them. Listing them on a worker thread
// while the shell is built takes that off the GUI thread: the plug-ins stay loaded, and a
// GUI thread that gets there first only waits for the rest of the list.
void warmImageFormats()
{
    QThreadPool::globalInstance()->start([] { QImageReader::supportedImageFormats(); });
}

// The first frame needs the platform's OpenGL driver, which was loaded on the GUI thread when
// the shell's window was made: with software OpenGL (Mesa's llvmpipe, as under Xvfb) that is
// the driver and LLVM, tens of megabytes of libraries to map, link and set up. A throwaway
// context made on a worker thread while the shell is built loads and sets up the driver there,
// and the window's own context finds it ready. Only where the scene graph draws with OpenGL.
// (QOpenGLContext::supportsThreadedOpenGL() is no test to make first: on X11 it answers by
// making a context on this thread, the very wait this saves.)
void warmGraphicsDriver()
{
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return;
    QThreadPool::globalInstance()->start([] {
        QOpenGLContext context;
        context.create();
    });
}

// Software OpenGL (Mesa's llvmpipe, as under Xvfb or on a machine without a GPU driver)
// spends ~12 ms clearing the default 1024x1024 texture atlas that the first small picture
// creates. The pictures that go into the atlas here are icons and check marks: 256x256
// holds them. The size is read when the scene graph starts, before the renderer can be
// asked what it is, so it is set for every renderer; the user's own setting wins.
void useSmallTextureAtlas()
{
    for (const char *name : { "QSG_ATLAS_WIDTH", "QSG_ATLAS_HEIGHT" }) {
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, "256");
    }
}

// The sign-in screen's type (its imports and the widgets it uses) is compiled on the QML
// loader thread while this thread builds the shell; the navigator's replaceAll("SignIn")
// at the end of the shell then finds it ready. The component lives as long as the engine.
void startLoadingFirstScreen(QQmlApplicationEngine &engine)
{
    new QQmlComponent(
        &engine, Navigator::screenUrl(QStringLiteral("SignIn")), QQmlComponent::Asynchronous, &engine);
}

void loadTheRest()
{
    AppFonts::registerTheRest();
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/Images/kestrune-desktop.png")));
}
} // namespace

void prepare(QGuiApplication &app)
{
    app.setOrganizationName(QStringLiteral("Kestrune"));
    app.setApplicationName(QStringLiteral("kestrune-desktop"));
    app.setApplicationDisplayName(QStringLiteral("Kestrune"));
    app.setDesktopFileName(QString::fromLatin1(appId));
    // X11's window class names the app by its id too (Qt takes the instance name from
    // RESOURCE_NAME when the first window is made); -name or a RESOURCE_NAME set by the user win.
    if (!qEnvironmentVariableIsSet("RESOURCE_NAME"))
        qputenv("RESOURCE_NAME", appId);
    AppTranslations::install(app, AppTranslations::installedFolder());
    // A phone app would lock the orientation to portrait here; a desktop window has none.
    useSmallTextureAtlas();
    warmGraphicsDriver();
    warmImageFormats();
    AppFonts::prepareForFirstScreen();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppSettings::instance();
    // While stored answers are shown, the network is checked now and then, so that they are
    // replaced by themselves once it is back.
    Reconnection::instance()->setRetrying(true);
}

QWindow *loadShell(QQmlApplicationEngine &engine)
{
    engine.addImportPath(QStringLiteral(":/qt/qml"));
    startLoadingFirstScreen(engine);
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Kestrune/MyApp.qml")));
    if (engine.rootObjects().isEmpty())
        return nullptr;
    return qobject_cast<QWindow *>(engine.rootObjects().constFirst());
}

void afterFirstFrame(QQuickWindow *window, std::function<void()> work)
{
    // frameSwapped comes from the render thread, so several swaps can be queued for the GUI
    // thread before the first of them is handled: a disconnect in the handler would come too
    // late for those. A single-shot connection is broken when the signal is sent, so exactly
    // one call is ever queued.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, std::move(work), Qt::SingleShotConnection);
}

QRect normalGeometry(const QRect &available)
{
    // On a screen smaller than the window (a 1024x600 netbook) the window takes the whole
    // available area rather than hanging over its edges, where its title bar could not be reached.
    QRect frame(QPoint(), normalSize.boundedTo(available.size()));
    frame.moveCenter(available.center());
    frame.moveTop(std::max(frame.top(), available.top()));
    frame.moveLeft(std::max(frame.left(), available.left()));
    return frame;
}

void placeAndShow(QWindow *window)
{
    window->setWindowStates(Qt::WindowNoState);
    window->resize(normalSize);
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        window->setGeometry(normalGeometry(screen->availableGeometry()));
    if (auto *quickWindow = qobject_cast<QQuickWindow *>(window))
        afterFirstFrame(quickWindow, loadTheRest);
    window->show();
    window->requestActivate();
}

} // namespace AppStartup
