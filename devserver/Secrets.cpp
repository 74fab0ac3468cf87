/*
 * Stores passwords as "salt$digest": the salt is 32 hex characters from 16 system-random bytes,
 * and the digest is the hex SHA-256 of salt followed by password. passwordMatches splits at the
 * first '$' and recomputes the digest, so a stored value with no salt never matches. Tokens are 64
 * hex characters; upload names default to 24.
 */
#include "Secrets.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace {

QString sha256Hex(const QByteArray &data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex());
}

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(QRandomGenerator::system()->bounded(256));
    return bytes;
}

} // namespace

QString hashPassword(const QString &password)
{
    const QString salt = QString::fromLatin1(randomBytes(16).toHex());
    return salt + u'$' + sha256Hex((salt + password).toUtf8());
}

bool passwordMatches(const QString &password, const QString &stored)
{
    const qsizetype split = stored.indexOf(u'$');
    if (split <= 0)
        return false;
    const QString salt = stored.left(split);
    return sha256Hex((salt + password).toUtf8()) == stored.mid(split + 1);
}

QString newToken()
{
    return QString::fromLatin1(randomBytes(32).toHex());
}

QString tokenHash(const QString &token)
{
    return sha256Hex(token.toUtf8());
}

QString randomName(int bytes)
{
    return QString::fromLatin1(randomBytes(bytes).toHex());
}
