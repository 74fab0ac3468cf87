#include "CredentialStore.h"

#include "Console.h"
#include "TokenStore.h"

#include <QSettings>

namespace CredentialStore {
namespace {

// The per-user preferences store of the app, whatever the current application names are.
QSettings preferences()
{
    return QSettings(QStringLiteral("Kestrune"), QStringLiteral("kestrune-desktop"));
}

void setPreference(const QString &key, const QString &value)
{
    QSettings settings = preferences();
    settings.setValue(key, value);
    settings.sync();
    if (settings.status() != QSettings::NoError)
        Console::line(
            QStringLiteral("Preferences: \"%1\" could not be written to %2").arg(key, settings.fileName()));
}

} // namespace

std::optional<QString> preference(const QString &key)
{
    const QVariant value = preferences().value(key);
    if (!value.isValid())
        return std::nullopt;
    return value.toString();
}

QCoro::Task<std::optional<QString>> token()
{
    return TokenStore::read();
}

QCoro::Task<StoredUser> user()
{
    StoredUser stored;
    stored.email = preference(QStringLiteral("email"));
    stored.token = co_await TokenStore::read();
    stored.role = preference(QStringLiteral("role"));
    stored.userId = preference(QStringLiteral("user_id"));
    co_return stored;
}

QCoro::Task<void> store(QString email, QString userId, QString token, QString role)
{
    co_await TokenStore::write(token);
    setPreference(QStringLiteral("email"), email);
    setPreference(QStringLiteral("user_id"), userId);
    setPreference(QStringLiteral("role"), role);
}

QCoro::Task<void> clear()
{
    {
        QSettings settings = preferences();
        for (const char *key : { "email", "user_id", "role" })
            settings.remove(QString::fromLatin1(key));
        settings.sync();
    }
    co_await TokenStore::remove();
}

} // namespace CredentialStore
