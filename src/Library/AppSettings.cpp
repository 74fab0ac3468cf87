#include "AppSettings.h"

#include "Console.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <memory>
#include <optional>
#include <vector>

namespace {
QString &chosenFile()
{
    static QString path;
    return path;
}

constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The app's config folder (organisation and application name) and file in each config
// place; named here rather than asked of the application object, so that the command line's
// help can list the places before there is one.
const QString inConfigPlace = QStringLiteral("/Kestrune/kestrune-desktop/settings.ini");
} // namespace

void AppSettings::useFile(const QString &path)
{
    chosenFile() = QFileInfo(path).absoluteFilePath();
}

QString AppSettings::filePath()
{
    if (!chosenFile().isEmpty())
        return chosenFile();
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + inConfigPlace;
}

QStringList AppSettings::systemFilePaths()
{
    QStringList paths = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    // The first place is the user's own folder.
    if (!paths.isEmpty())
        paths.removeFirst();
    for (QString &path : paths)
        path += inConfigPlace;
    return paths;
}

QString AppSettings::unusableBecause(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("there is no such file");
    if (info.isDir())
        return QStringLiteral("it is a folder");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return {};
}

AppSettings AppSettings::load()
{
    AppSettings settings;
    const QString path = filePath();
    if (!QFileInfo::exists(path))
        Console::line(QStringLiteral("Settings file not found: ") + path);
    // The user's file first: the first file that holds a key gives its value.
    std::vector<std::unique_ptr<QSettings>> files;
    files.push_back(std::make_unique<QSettings>(path, QSettings::IniFormat));
    for (const QString &systemPath : systemFilePaths())
        if (QFileInfo::exists(systemPath))
            files.push_back(std::make_unique<QSettings>(systemPath, QSettings::IniFormat));

    auto value = [&](const QString &name) -> std::optional<QString> {
        for (const auto &file : files)
            if (file->contains(name))
                return file->value(name).toString();
        return std::nullopt;
    };
    auto read = [&](const char *key, QString &target, const QString &fallback = {}) {
        const QString name = QString::fromLatin1(key);
        if (const std::optional<QString> found = value(name)) {
            target = *found;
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
    settings.transcriptionUrl = value(QStringLiteral("transcriptionUrl")).value_or(QString());
    return settings;
}

bool AppSettings::write(const QMap<QString, QString> &values, QString &error)
{
    const QString path = filePath();
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) {
        error = QStringLiteral("cannot make the folder ") + info.absolutePath();
        return false;
    }
    // The file holds the tutor's key: it is made, and kept, readable by the user alone before
    // anything is written into it (QSettings' atomic save keeps the permissions it finds).
    QFile file(path);
    if (!info.exists() && !file.open(QIODevice::WriteOnly | QIODevice::NewOnly, ownerOnly)) {
        error = file.errorString();
        return false;
    }
    file.close();
    if (!file.setPermissions(ownerOnly)) {
        error = file.errorString();
        return false;
    }
    {
        QSettings settings(path, QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            settings.setValue(it.key(), it.value());
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            error = QStringLiteral("cannot write ") + path;
            return false;
        }
    }
    reload();
    return true;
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
