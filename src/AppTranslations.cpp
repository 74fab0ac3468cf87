/*
 * Finds compiled catalogues for the system's locale and installs them on the application: Qt's own
 * from Qt's translations folder, then the app's from a given folder. Each translator is parented
 * to the application so that it lives as long as the application, and one that fails to load is
 * deleted at once.
 */
#include "AppTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace AppTranslations {

QString installedFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kestrune-desktop/translations");
}

bool installQtCatalogues(QCoreApplication &app)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool any = false;
    for (const QString &name : { QStringLiteral("qtbase"), QStringLiteral("qtdeclarative") }) {
        auto *translator = new QTranslator(&app);
        // load tries each of the locale's UI languages in turn, e.g. qtbase_de_DE.qm, then
        // qtbase_de.qm.
        if (translator->load(QLocale(), name, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            any = true;
        } else {
            delete translator;
        }
    }
    return any;
}

bool install(QCoreApplication &app, const QString &folder)
{
    // Qt's catalogues go in whether or not the app's is found; their result is not used here.
    installQtCatalogues(app);
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(), QStringLiteral("kestrune-desktop"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    // Installed last, so Qt searches it before Qt's own catalogues.
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace AppTranslations
