#pragma once
#include <QByteArray>

#include <optional>

// The byte range a 206 answer says it carries: "bytes FIRST-LAST/TOTAL".
struct ContentRange {
    qint64 first = 0;
    qint64 last = 0;
    // -1 when the server wrote "*" (length unknown).
    qint64 total = -1;

    friend bool operator==(const ContentRange &, const ContentRange &) = default;

    // Reads a Content-Range header value; nullopt unless it is a well-formed byte range
    // with first <= last < total (when the total is given). Numbers past 2^62 are refused,
    // so that no sum or comparison made on them can overflow.
    static std::optional<ContentRange> parse(const QByteArray &header);
};
