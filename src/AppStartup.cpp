#include "AppStartup.h"

#include "Library/AppSettings.h"
#include "Library/Console.h"
#include "Library/Navigator.h"

#include <QCursor>
#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImageReader>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>
#include <QThreadPool>

#ifdef KESTRUNE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

// The path to the first frame of the sign-in screen, in order: the font configuration and
// the first screen's typefaces (prepare), the shell with the sign-in screen (loadShell), the
// window (placeAndShow); whatever the first frame does not draw comes after it.
namespace AppStartup {

namespace {
// The faces the sign-in screen draws: PT Sans at its regular and medium weights (both are
// the regular face) and the icons. Bold and italic PT Sans, Lato and Poppins are for later
// screens.
const QStringList firstScreenFonts { QStringLiteral("PTSans-Regular.ttf"),
    QStringLiteral("MaterialIcons-Regular.ttf") };
const QStringList laterFonts { QStringLiteral("PTSans-Bold*.ttf"), QStringLiteral("PTSans-Italic.ttf"),
    QStringLiteral("Lato-*.ttf"), QStringLiteral("Poppins-*.ttf") };

// Kept out of the app's font configuration: the system's copies of the typefaces we bundle,
// so that text looks the same whether or not the machine has those packages (the system's
// copy was picked over ours where it had them), and web-font files, which only browsers need:
// the Material icons package installs a WOFF2 copy that was picked and decompressed at every
// start.
constexpr const char *fontRules = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <selectfont>
    <rejectfont>
      <glob>*.woff</glob>
      <glob>*.woff2</glob>
      <pattern><patelt name="family"><string>PT Sans</string></patelt></pattern>
      <pattern><patelt name="family"><string>Lato</string></patelt></pattern>
      <pattern><patelt name="family"><string>Poppins</string></patelt></pattern>
      <pattern><patelt name="family"><string>Material Icons</string></patelt></pattern>
    </rejectfont>
  </selectfont>
</fontconfig>
)";

// The system's font configuration with the rules above; must run before Qt first asks
// fontconfig for anything (the first font registered or drawn).
void configureSystemFonts()
{
#ifdef KESTRUNE_FONTCONFIG
    FcConfig *config = FcInitLoadConfig(); // the user's and the system's configuration files
    if (!config)
        return;
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(fontRules), FcTrue))
        FcConfigSetCurrent(config); // takes its own reference and builds the font list
    else
        Console::line(
            QStringLiteral("Font rules could not be read; the system's fonts are used as they are"));
    FcConfigDestroy(config);
#endif
}

void registerFonts(const QStringList &patterns)
{
    const QDir fonts(QStringLiteral(":/fonts"));
    for (const QString &name : fonts.entryList(patterns)) {
        if (QFontDatabase::addApplicationFont(fonts.filePath(name)) < 0)
            Console::line(QStringLiteral("Font could not be loaded: ") + name);
    }
}

// Registering a face means reading all of it, so only the first screen's wait for the
// first frame.
void registerFirstScreenFonts()
{
    registerFonts(firstScreenFonts);
    QFont font(QStringLiteral("PT Sans"));
    font.setPointSize(11);
    QGuiApplication::setFont(font);
}

// The first picture on screen (the logo, the check box's checkmark) makes Qt list its
// image-format plug-ins, which loads every one of them. Listing them on a worker thread
// while the shell is built takes that off the GUI thread: the plug-ins stay loaded, and a
// GUI thread that gets there first only waits for the rest of the list.
void warmImageFormats()
{
    QThreadPool::globalInstance()->start([] { QImageReader::supportedImageFormats(); });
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
    registerFonts(laterFonts);
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/Images/kestrune-desktop.png")));
}
} // namespace

void prepare(QGuiApplication &app)
{
    app.setOrganizationName(QStringLiteral("Kestrune"));
    app.setApplicationName(QStringLiteral("kestrune-desktop"));
    app.setApplicationDisplayName(QStringLiteral("Kestrune"));
    app.setDesktopFileName(QStringLiteral("kestrune-desktop"));
    // A phone app would lock the orientation to portrait here; a desktop window has none.
    warmImageFormats();
    useSmallTextureAtlas();
    configureSystemFonts();
    registerFirstScreenFonts();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppSettings::instance();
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
        afterFirstFrame(quickWindow, loadTheRest);
    window->show();
    window->requestActivate();
}

} // namespace AppStartup
