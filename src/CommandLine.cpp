/*
 * Reads the program's arguments with Qt's parser before any application object exists: the app's
 * help, version and settings options, plus Qt's own options, which are accepted but hidden. An
 * unknown option or a stray argument prints the error and the help to err and exits with 1. Help
 * or version prints to out and stops the start with 0. A --settings file that cannot be opened
 * exits with 2. Otherwise the app runs, with settingsFile empty when none was given.
 */
#include "CommandLine.h"

#include "Library/AppSettings.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Options that QGuiApplication and QApplication take themselves: known here so that they are
// not refused as unknown, and hidden from the help, which lists only the app's own.
void acceptQtOptions(QCommandLineParser &parser)
{
    // Declared with a value so that in "-platform offscreen" the parser takes "offscreen" as the
    // option's value rather than leaving it as a positional argument, which parse refuses.
    static const char *const withValue[] = { "platform", "platformpluginpath", "platformtheme", "plugin",
        "qmljsdebugger", "qwindowgeometry", "geometry", "qwindowtitle", "title", "qwindowicon", "icon",
        "display", "name", "style", "stylesheet", "session" };
    // These take no value, so a word after one, as in "-reverse x", is left positional and
    // refused.
    static const char *const flags[] = { "reverse", "nograb", "dograb", "sync", "widgetcount" };
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// Where the settings come from, for the end of the help.
QString settingsPlaces()
{
    QString text
        = QStringLiteral("\nSettings (baseUrl, imageUploadUrl, connectivityProbeUrl, chatApiKey) are read "
                         "from:\n  ")
        + AppSettings::filePath() + QStringLiteral(" (the user's own; the app writes it)\n");
    for (const QString &path : AppSettings::systemFilePaths())
        text += QStringLiteral("  ") + path + QStringLiteral(" (for everyone on this computer)\n");
    return text;
}

} // namespace

CommandLine CommandLine::parse(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Kestrune Desktop: tutorials, exams, podcasts and an AI tutor for Kestrune students and parents."));
    // Qt's own options are single-dash words (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(
        { QStringLiteral("h"), QStringLiteral("help") }, QStringLiteral("Displays this help and exits."));
    const QCommandLineOption version({ QStringLiteral("v"), QStringLiteral("version") },
        QStringLiteral("Displays the version and exits."));
    const QCommandLineOption settings(QStringLiteral("settings"),
        QStringLiteral(
            "Reads the settings from <file> instead of the settings file in the user's config folder."),
        QStringLiteral("file"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(settings);
    acceptQtOptions(parser);

    // Without an application object Qt cannot name the program in the usage line.
    const QString program = arguments.isEmpty() ? QStringLiteral("kestrune-desktop")
                                                : QFileInfo(arguments.constFirst()).fileName();
    // Built before parsing so that the error path and --help print the same text, with the
    // settings places at its end.
    const QString helpText
        = parser.helpText().replace(QStringLiteral("<executable_name>"), program) + settingsPlaces();

    CommandLine result;
    const bool understood = parser.parse(arguments);
    // The app takes no positional arguments, so the first one is named as unexpected.
    if (!understood || !parser.positionalArguments().isEmpty()) {
        err << (understood
                ? QStringLiteral("Unexpected argument: ") + parser.positionalArguments().constFirst()
                : parser.errorText())
            << "\n\n"
            << helpText;
        err.flush();
        result.run = false;
        result.exitCode = 1;
        return result;
    }
    // Help wins when both help and version are given; with either, run is false, so the settings
    // file is not checked.
    if (parser.isSet(help)) {
        out << helpText;
        result.run = false;
    } else if (parser.isSet(version)) {
        // KESTRUNE_VERSION must expand to a string literal, since QStringLiteral takes only
        // literals.
        out << "kestrune-desktop " << QStringLiteral(KESTRUNE_VERSION) << "\n";
        result.run = false;
    }
    // Flushed here so that help or version text is written out before the caller exits.
    out.flush();
    // Empty when --settings is not given; AppSettings::filePath then uses the user's config
    // folder.
    result.settingsFile = parser.value(settings);
    // Checked only when the app will run. For example, "--settings /tmp" gives "it is a folder"
    // and exit code 2; a file that exists but cannot be opened gives QFile's error text.
    if (result.run && parser.isSet(settings)) {
        const QString why = AppSettings::unusableBecause(result.settingsFile);
        if (!why.isEmpty()) {
            err << "Cannot read the settings file " << result.settingsFile << ": " << why << "\n";
            err.flush();
            result.run = false;
            result.exitCode = 2;
        }
    }
    return result;
}
