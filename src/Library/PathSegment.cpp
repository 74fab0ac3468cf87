/*
 * Turns an id into one percent-encoded path segment, refusing ids a URL resolves as folders.
 */
#include "PathSegment.h"

#include <QUrl>

namespace PathSegment {

std::optional<QString> of(const QString &id)
{
    if (id.isEmpty() || id == QLatin1String(".") || id == QLatin1String(".."))
        return std::nullopt;
    // Slashes become %2F too, so the id stays a single segment.
    return QString::fromLatin1(QUrl::toPercentEncoding(id));
}

} // namespace PathSegment
