/*
 * Splits whole seconds into hours, minutes and seconds, dropping milliseconds: 3,725,400 ms is
 * 3725 s, so 1 hour, 2 minutes, 5 seconds, read "1:02:05".
 */
#include "DurationText.h"

#include <algorithm>

QString DurationText::clock(qint64 milliseconds)
{
    const qint64 total = std::max<qint64>(milliseconds, 0) / 1000;
    const qint64 hours = total / 3600;
    const qint64 minutes = total / 60 - hours * 60;
    const qint64 seconds = total - (total / 60) * 60;
    const auto two = [](qint64 value) { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); };
    if (hours > 0)
        return QString::number(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(seconds);
    return two(minutes) + QLatin1Char(':') + two(seconds);
}
