#include "CacheControl.h"

#include <QByteArrayList>

namespace CacheControl {

std::chrono::seconds freshness(const QByteArray &header, std::chrono::seconds absent)
{
    std::chrono::seconds result = absent;
    for (const QByteArray &part : header.split(',')) {
        const QByteArray directive = part.trimmed().toLower();
        if (directive == "no-cache") {
            result = std::chrono::seconds(0);
        } else if (directive.startsWith("max-age=")) {
            bool ok = false;
            // Servers sometimes quote the number although the header's grammar does not.
            const qint64 seconds = directive.mid(8).trimmed().replace('"', QByteArray()).toLongLong(&ok);
            // A negative or unreadable age is ignored rather than trusted.
            if (ok && seconds >= 0)
                result = std::chrono::seconds(seconds);
        }
    }
    return result;
}

} // namespace CacheControl
