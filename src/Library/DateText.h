#pragma once
#include <QDateTime>
#include <QString>

#include <optional>

// Date-times as the school's records write them, shown in US English.
namespace DateText {

// Reads an ISO 8601 date-time: "2024-03-05", "2024-03-05 14:30", "2024-03-05T14:30:00",
// with optional seconds, fraction and a zone suffix ("Z", "+02", "+0200", "+02:00").
// The result is the wall-clock time as written: a zone suffix is accepted but nothing is
// converted, so the student sees the time the record names. nullopt when it is no date.
std::optional<QDateTime> parseIso(const QString &text);

// `dateTime` in the "en_US" locale with a QDateTime pattern.
QString format(const QDateTime &dateTime, const QString &pattern);

} // namespace DateText
