#include "AppSettings.h"

#include "Console.h"

#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <optional>

namespace {
QString &chosenFile()
{
    static QString path;
    return path;
}
} // namespace

void AppSettings::useFile(const QString &path)
{
    chosenFile() = QFileInfo(path).absoluteFilePath();
}

QString AppSettings::filePath()
{
    if (!chosenFile().isEmpty())
        return chosenFile();
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)
        + QStringLiteral("/settings.ini");
}

AppSettings AppSettings::load()
{
    AppSettings settings;
    const QString path = filePath();
    if (!QFileInfo::exists(path))
        Console::line(QStringLiteral("Settings file not found: ") + path);
    QSettings file(path, QSettings::IniFormat);

    auto read = [&](const char *key, QString &target, const QString &fallback = {}) {
        const QString name = QString::fromLatin1(key);
        if (file.contains(name)) {
            target = file.value(name).toString();
        } else {
            target = fallback;
            if (fallback.isEmpty())
                Console::line(QStringLiteral("Setting missing: ") + name);
        }
    };
    read("baseUrl", settings.baseUrl);
    read("imageUploadUrl", settings.imageUploadUrl);
    read("connectivityProbeUrl", settings.connectivityProbeUrl);
    read("chatApiKey", settings.chatApiKey);
    read("chatCompletionsUrl", settings.chatCompletionsUrl,
        QStringLiteral("https://api.openai.com/v1/chat/completions"));
    settings.transcriptionUrl = file.value(QStringLiteral("transcriptionUrl")).toString();
    return settings;
}

namespace {
std::optional<AppSettings> &slot()
{
    static std::optional<AppSettings> settings;
    return settings;
}
} // namespace

const AppSettings &AppSettings::instance()
{
    auto &settings = slot();
    if (!settings)
        settings = load();
    return *settings;
}

void AppSettings::reload()
{
    slot() = load();
}
