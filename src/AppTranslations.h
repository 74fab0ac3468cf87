#pragma once

#include <QString>

class QCoreApplication;

// The app's texts in the system's language: the compiled catalogue
// kestrune-desktop_<language>.qm from the installed translations folder
// (<prefix>/share/kestrune-desktop/translations beside the binary's bin/), when one is there.
// Without one the texts stay as written in the source. Qt's own catalogues come with it.
namespace AppTranslations {
// Where the app's catalogues are installed.
QString installedFolder();
// Installs Qt's own catalogues for the system's language (qtbase_*, qtdeclarative_*, from
// Qt's translations folder), so that the toolkit's dialogs and buttons speak it too; tells
// whether any was found.
bool installQtCatalogues(QCoreApplication &app);
// Installs Qt's catalogues and the app's for the system's language, the app's from `folder`,
// on `app`; tells whether the app's was found.
bool install(QCoreApplication &app, const QString &folder);
} // namespace AppTranslations
