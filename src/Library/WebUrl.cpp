#include "WebUrl.h"

namespace WebUrl {

QUrl fromRecord(const QString &text)
{
    // As a browser reads an address: surrounding blanks and controls go, tabs and line
    // breaks inside are dropped, and a raw space or "|" in a path is percent-encoded
    // (Qt's tolerant mode) rather than refused, so addresses as schools upload them work.
    QString cleaned = text.trimmed();
    cleaned.remove(u'\t').remove(u'\n').remove(u'\r');
    const QUrl url(cleaned, QUrl::TolerantMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    // Credentials in an address would be sent as a login to whoever the record names.
    if (!url.userInfo().isEmpty())
        return {};
    return url;
}

} // namespace WebUrl
