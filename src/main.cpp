#include "AppStartup.h"
#include "CommandLine.h"
#include "Library/AppSettings.h"
#include "Library/PrivateFiles.h"
#include "Media/AudioPlayerFactory.h"
#include "Service/PocketSphinxRecognizer.h"
#include "SingleInstance.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QTextStream>
#include <QWindow>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KestrunePlugin)

int main(int argc, char *argv[])
{
    // Read before the application object, which needs a display: --help and --version work
    // without one.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const CommandLine commandLine = CommandLine::parse(arguments, out, err);
    if (!commandLine.run)
        return commandLine.exitCode;
    if (!commandLine.settingsFile.isEmpty())
        AppSettings::useFile(commandLine.settingsFile);

    // QApplication rather than QGuiApplication: the charts of the report screens need it.
    QApplication app(argc, argv);
    AppStartup::prepare(app);
    PrivateFiles::apply();
    // A second start on this profile brings the running window to the front instead.
    SingleInstance instance;
    if (!instance.claim())
        return instance.exitCode();
    // Owns the screens' audio players. Made before the engine, so it outlives every screen,
    // and gone before the application object, taking Qt Multimedia's pipelines with it.
    AudioPlayerFactory audioPlayers(AudioPlayerFactory::qtMultimedia);
    // The tutor's speech recogniser, shared by every visit of its screen; made before the
    // engine for the same reason.
    const std::unique_ptr<PocketSphinxRecognizer> recognizer = PocketSphinxRecognizer::forApplication();

    QQmlApplicationEngine engine;
    QWindow *window = AppStartup::loadShell(engine);
    if (!window)
        return 1;
    AppStartup::placeAndShow(window);
    instance.serve(window);
    return app.exec();
}
