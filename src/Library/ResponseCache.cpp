#include "ResponseCache.h"

#include "CredentialStore.h"

#include <QCryptographicHash>

namespace ResponseCache {

QString keyFor(const QString &baseUrl, const QString &endpoint)
{
    const QString url = baseUrl + endpoint;
    const std::optional<QString> userId = CredentialStore::preference(QStringLiteral("user_id"));
    const std::optional<QString> email = CredentialStore::preference(QStringLiteral("email"));
    if (!userId && !email)
        return url;
    const QByteArray account = (userId.value_or(QString()) + u'\n' + email.value_or(QString())).toUtf8();
    const QByteArray marker = QCryptographicHash::hash(account, QCryptographicHash::Sha256).toHex().left(32);
    return url + QStringLiteral("#account=") + QString::fromLatin1(marker);
}

} // namespace ResponseCache
