/*
 * Sets the app's identity and writes a fresh settings file at the path AppSettings reads, then
 * makes AppSettings load it again.
 */
#include "TestHome.h"

#include "Library/AppSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace TestHome {

void identify()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrune"));
    QCoreApplication::setApplicationName(QStringLiteral("kestrune-desktop"));
}

void writeSettings(const QString &baseUrl, const QString &probeUrl, const QString &imageUploadUrl,
    const QString &chatCompletionsUrl)
{
    identify();
    const QString path = AppSettings::filePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    {
        // Scoped so that QSettings writes the file when it is destroyed, before reload reads it.
        // clear drops keys left by earlier tests.
        QSettings file(path, QSettings::IniFormat);
        file.clear();
        file.setValue(QStringLiteral("baseUrl"), baseUrl);
        file.setValue(QStringLiteral("connectivityProbeUrl"), probeUrl);
        file.setValue(QStringLiteral("imageUploadUrl"), imageUploadUrl);
        // The same fixed key in every test. URLs left empty are written as empty values.
        file.setValue(QStringLiteral("chatApiKey"), QStringLiteral("test-key"));
        file.setValue(QStringLiteral("chatCompletionsUrl"), chatCompletionsUrl);
    }
    AppSettings::reload();
}

} // namespace TestHome
