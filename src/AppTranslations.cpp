#include "AppTranslations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace AppTranslations {

QString installedFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../share/kestrune-desktop/translations");
}

bool install(QCoreApplication &app, const QString &folder)
{
    auto *translator = new QTranslator(&app);
    if (!translator->load(QLocale(), QStringLiteral("kestrune-desktop"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace AppTranslations
