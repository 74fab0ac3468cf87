#include "CredentialStore.h"

#include "AppSettings.h"
#include "Console.h"
#include "SessionEnd.h"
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

const QString originKey = QStringLiteral("token_origin");

// The school address the app is configured for now.
QString configuredOrigin()
{
    return SessionEnd::originOf(QUrl(AppSettings::instance().baseUrl));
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
    const std::optional<QString> stored = co_await TokenStore::read();
    if (!stored)
        co_return std::nullopt;
    // A token is good only for the school that issued it: when the school address changed
    // (or a token of an older version names none), the user signs in anew.
    if (preference(originKey) != configuredOrigin() || configuredOrigin().isEmpty()) {
        Console::line(QStringLiteral("The stored sign-in is not for the school address configured now"));
        co_await SessionEnd::signOut();
        co_return std::nullopt;
    }
    co_return stored;
}

QCoro::Task<std::optional<QString>> tokenFor(QUrl url)
{
    std::optional<QString> stored = co_await token();
    if (stored && SessionEnd::originOf(url) != preference(originKey))
        co_return std::nullopt;
    co_return stored;
}

QCoro::Task<StoredUser> user()
{
    StoredUser stored;
    // The token first: one of another school signs out, and the rest goes with it.
    stored.token = co_await token();
    stored.email = preference(QStringLiteral("email"));
    stored.role = preference(QStringLiteral("role"));
    stored.userId = preference(QStringLiteral("user_id"));
    co_return stored;
}

QCoro::Task<void> store(QString email, QString userId, QString token, QString role)
{
    co_await TokenStore::write(token);
    // After the token: a crash between the two leaves a token tied to no school, which is
    // no sign-in at all.
    setPreference(originKey, configuredOrigin());
    setPreference(QStringLiteral("email"), email);
    setPreference(QStringLiteral("user_id"), userId);
    setPreference(QStringLiteral("role"), role);
}

QCoro::Task<void> clear()
{
    {
        QSettings settings = preferences();
        for (const char *key : { "email", "user_id", "role", "token_origin" })
            settings.remove(QString::fromLatin1(key));
        settings.sync();
    }
    co_await TokenStore::remove();
}

} // namespace CredentialStore
