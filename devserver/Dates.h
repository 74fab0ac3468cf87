#pragma once

#include <QDateTime>
#include <QString>

// The school's records write local date-times as "2024-03-05 14:30:00" and dates as
// "2024-03-05"; the client shows them as received.
inline QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

inline QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}
