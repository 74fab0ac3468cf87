#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

// The user's settings file: settings.ini in the app's config folder
// ($XDG_CONFIG_HOME/Kestrune/kestrune-desktop/settings.ini), with the system-wide files of the
// same name beneath it ($XDG_CONFIG_DIRS, /etc/xdg/Kestrune/kestrune-desktop/settings.ini):
// a school can ship its address there, and what the user's own file holds wins. Read once at
// start; a missing file or key gives one console line naming it, and the app still starts.
class AppSettings {
public:
    static const AppSettings &instance();
    // Reads the files again (tests and the demo point XDG_CONFIG_HOME elsewhere first).
    static void reload();

    // The file read first and written: the one in the user's config folder, unless useFile
    // named another.
    static QString filePath();
    // Reads and writes `path` rather than the user's settings file from now on (--settings FILE).
    static void useFile(const QString &path);
    // The system-wide settings files read beneath it, the first one winning.
    static QStringList systemFilePaths();
    // Why `path` cannot serve as the settings file (it is missing, a folder or unreadable),
    // or an empty text when it can.
    static QString unusableBecause(const QString &path);

    // Writes these keys and values into filePath() (other keys stay as they are), readable by
    // the user alone, and reads the settings again. False, with the reason in `error`, when
    // the file could not be written; the settings read before then stay.
    static bool write(const QMap<QString, QString> &values, QString &error);

    QString baseUrl;
    QString imageUploadUrl;
    // Empty when none is set: the platform's own report of the connection stands alone.
    QString connectivityProbeUrl;
    QString chatApiKey;
    QString chatCompletionsUrl;
    // Optional: a speech-to-text endpoint that gets the tutor's spoken questions; empty, they
    // are recognised on this computer only.
    QString transcriptionUrl;

private:
    static AppSettings load();
};
