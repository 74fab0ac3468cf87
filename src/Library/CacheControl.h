#pragma once
#include <QByteArray>

#include <chrono>

// Reads how long a downloaded body stays fresh from its "cache-control" header.
namespace CacheControl {
// Directives are read left to right and the last one that speaks about freshness wins:
// "max-age=N" gives N seconds, "no-cache" gives zero (stale at once). So a server that
// sends "no-cache, max-age=600" gets ten minutes. `absent` is the answer when no
// directive speaks about freshness, including when the header is empty or unreadable.
std::chrono::seconds freshness(const QByteArray &header, std::chrono::seconds absent);
} // namespace CacheControl
