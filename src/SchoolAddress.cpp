#include "SchoolAddress.h"

#include "Library/WebUrl.h"

#include <QUrl>

namespace {
const QString apiPath = QStringLiteral("/crm/api");

// `typed` as an absolute http or https URL, https when no scheme was typed.
QUrl webAddress(const QString &typed)
{
    const QString trimmed = typed.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > SchoolAddress::maxLength)
        return {};
    const bool hasScheme = trimmed.contains(QLatin1String("://"));
    return WebUrl::fromRecord(hasScheme ? trimmed : QStringLiteral("https://") + trimmed);
}
} // namespace

namespace SchoolAddress {

QString apiBase(const QString &typed)
{
    QUrl url = webAddress(typed);
    if (!url.isValid())
        return {};
    url.setQuery(QString());
    url.setFragment(QString());
    QString path = url.path(QUrl::FullyEncoded);
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    if (!path.endsWith(apiPath))
        path += apiPath;
    url.setPath(path, QUrl::StrictMode);
    const QString base = url.toString(QUrl::FullyEncoded);
    // Percent-encoding makes a typed address longer: the base kept is held to the same bound,
    // so that what is saved is read back as itself.
    if (!url.isValid() || base.size() > SchoolAddress::maxLength)
        return {};
    return base;
}

QString optionalAddress(const QString &typed, bool &valid)
{
    valid = true;
    if (typed.trimmed().isEmpty())
        return {};
    const QUrl url = webAddress(typed);
    valid = url.isValid();
    return valid ? url.toString(QUrl::FullyEncoded) : QString();
}

} // namespace SchoolAddress
