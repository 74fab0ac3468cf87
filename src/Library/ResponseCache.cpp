/*
 * Builds the file-cache keys of API answers, each tagged with a hashed marker of the signed-in
 * account.
 */
#include "ResponseCache.h"

#include "CredentialStore.h"

#include <QCryptographicHash>

namespace ResponseCache {

QString currentAccount()
{
    const std::optional<QString> userId = CredentialStore::preference(QStringLiteral("user_id"));
    const std::optional<QString> email = CredentialStore::preference(QStringLiteral("email"));
    if (!userId && !email)
        return {};
    // The newline keeps id and e-mail apart: id "12" with no e-mail gives "12\n", which differs
    // from e-mail "12" with no id.
    const QByteArray account = (userId.value_or(QString()) + u'\n' + email.value_or(QString())).toUtf8();
    // 32 hex characters are the first 16 bytes of the SHA-256 digest.
    const QByteArray marker = QCryptographicHash::hash(account, QCryptographicHash::Sha256).toHex().left(32);
    return QString::fromLatin1(marker);
}

QString keyFor(const QString &baseUrl, const QString &endpoint, const QString &account)
{
    const QString url = baseUrl + endpoint;
    // With nobody signed in, the bare URL is the key.
    if (account.isEmpty())
        return url;
    return url + QStringLiteral("#account=") + account;
}

bool isAnswerKey(const QString &key, const QString &baseUrl)
{
    // A key with no marker is known only by the base URL followed by a slash.
    return key.startsWith(baseUrl + u'/') || key.contains(QLatin1String("#account="));
}

QString keyFor(const QString &baseUrl, const QString &endpoint)
{
    return keyFor(baseUrl, endpoint, currentAccount());
}

} // namespace ResponseCache
