// Starts like the app (or like a blank Material window) and exits at once when the first
// frame of the first screen has been presented, so that the runner's wall time is the
// cold start. With a file name as its argument it saves that frame there first (PNG), to
// check by eye that a start-up change leaves the first frame as it was.
#include <QApplication>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <cstdlib>

#ifdef PROBE_APP
#include "AppStartup.h"
#include "Library/Navigator.h"
Q_IMPORT_QML_PLUGIN(KestrunePlugin)
#endif

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QQmlApplicationEngine engine;
    QQuickWindow *window = nullptr;
#ifdef PROBE_APP
    AppStartup::prepare(app);
    window = qobject_cast<QQuickWindow *>(AppStartup::loadShell(engine));
#else
    QQuickStyle::setStyle(QStringLiteral("Material"));
    engine.addImportPath(QStringLiteral(":/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/BenchBlank/Blank.qml")));
    if (!engine.rootObjects().isEmpty())
        window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
#endif
    if (!window)
        return 1;
    const QString shotFile = app.arguments().value(1);
    // "--stay": tells of its first frame on standard output and keeps running, so that a
    // benchmark can look at the window at rest (its memory).
    const bool stay = shotFile == QLatin1String("--stay");
    QObject::connect(window, &QQuickWindow::frameSwapped, [window, shotFile, stay] {
#ifdef PROBE_APP
        // The shell's first frames may come before the sign-in screen is on the stack.
        if (Navigator::instance()->depth() == 0)
            return;
#endif
        if (stay) {
            static bool told = false;
            if (!told)
                std::puts("first frame");
            told = true;
            std::fflush(stdout);
            return;
        }
        if (shotFile.isEmpty())
            std::_Exit(0);
        // frameSwapped comes on the render thread; the picture is taken on the GUI thread.
        QMetaObject::invokeMethod(
            window, [window, shotFile] { std::_Exit(window->grabWindow().save(shotFile) ? 0 : 1); });
    });
#ifdef PROBE_APP
    // Shown after the probe's own connection, so that the picture is taken before the app's
    // after-first-frame work.
    AppStartup::placeAndShow(window);
#endif
    return app.exec();
}
