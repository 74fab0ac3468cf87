#pragma once
#include <QString>

// The user's settings file: settings.ini in the app's config folder
// ($XDG_CONFIG_HOME/Kestrune/kestrune-desktop/settings.ini). Read once at start;
// a missing file or key gives one console line naming it, and the app still starts.
class AppSettings {
public:
    static const AppSettings &instance();
    // Reads the file again (tests and the demo point XDG_CONFIG_HOME elsewhere first).
    static void reload();

    // The file read: the one in the user's config folder, unless useFile named another.
    static QString filePath();
    // Reads `path` rather than the user's settings file from now on (--settings FILE).
    static void useFile(const QString &path);

    QString baseUrl;
    QString imageUploadUrl;
    QString connectivityProbeUrl;
    QString chatApiKey;
    QString chatCompletionsUrl;
    // Optional: a speech-to-text endpoint that gets the tutor's spoken questions; empty, they
    // are recognised on this computer only.
    QString transcriptionUrl;

private:
    static AppSettings load();
};
