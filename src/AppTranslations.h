#pragma once

#include <QString>

class QCoreApplication;

// The app's texts in the system's language: the compiled catalogue
// kestrune-desktop_<language>.qm from the installed translations folder
// (<prefix>/share/kestrune-desktop/translations beside the binary's bin/), when one is there.
// Without one the texts stay as written in the source.
namespace AppTranslations {
// Where the app's catalogues are installed.
QString installedFolder();
// Installs the catalogue for the system's language from `folder` on `app`; tells whether one
// was found.
bool install(QCoreApplication &app, const QString &folder);
} // namespace AppTranslations
