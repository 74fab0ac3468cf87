#include "ContentRange.h"

namespace {

// No length of ours comes near this; bigger numbers are refused rather than risk overflow.
constexpr qint64 largest = qint64(1) << 62;

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

// Reads decimal digits at `at`, moving past them; nullopt when none or too big.
std::optional<qint64> number(const QByteArray &text, qsizetype &at)
{
    const qsizetype start = at;
    qint64 value = 0;
    while (at < text.size() && text.at(at) >= '0' && text.at(at) <= '9') {
        const int digit = text.at(at) - '0';
        // Checked before the step, which would overflow on a long enough run of digits.
        if (value > (largest - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
        ++at;
    }
    if (at == start)
        return std::nullopt;
    return value;
}

bool expect(const QByteArray &text, qsizetype &at, char c)
{
    if (at >= text.size() || text.at(at) != c)
        return false;
    ++at;
    return true;
}

} // namespace

std::optional<ContentRange> ContentRange::parse(const QByteArray &header)
{
    qsizetype at = 0;
    while (at < header.size() && isSpace(header.at(at)))
        ++at;
    if (header.mid(at, 5).toLower() != "bytes")
        return std::nullopt;
    at += 5;
    if (at >= header.size() || !isSpace(header.at(at)))
        return std::nullopt;
    while (at < header.size() && isSpace(header.at(at)))
        ++at;
    ContentRange range;
    const auto first = number(header, at);
    if (!first || !expect(header, at, '-'))
        return std::nullopt;
    const auto last = number(header, at);
    if (!last || !expect(header, at, '/'))
        return std::nullopt;
    range.first = *first;
    range.last = *last;
    if (expect(header, at, '*')) {
        range.total = -1;
    } else {
        const auto total = number(header, at);
        if (!total)
            return std::nullopt;
        range.total = *total;
    }
    while (at < header.size() && isSpace(header.at(at)))
        ++at;
    if (at != header.size() || range.first > range.last)
        return std::nullopt;
    if (range.total >= 0 && range.last >= range.total)
        return std::nullopt;
    return range;
}
