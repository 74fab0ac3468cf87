#pragma once

#include <QString>
#include <QStringList>

class QTextStream;

// The app's command line, read before any window or display is needed, so that --help and
// --version work on a machine with no display at all. Qt's own options (-platform, -style,
// -display, ...) are accepted and left for the application object.
struct CommandLine {
    // Whether to go on and start the app; when not, the process exits with `exitCode`.
    bool run = true;
    int exitCode = 0;
    // Another settings file than the one in the user's config folder (--settings FILE); a
    // missing or unreadable one is refused with exit code 2.
    QString settingsFile;

    // Reads `arguments` (the program's name first); help, version and errors are written to
    // `out` and `err`.
    static CommandLine parse(const QStringList &arguments, QTextStream &out, QTextStream &err);
};
