#pragma once
#include <QDateTime>
#include <QString>

#include <optional>

// Date-times as the school's records write them, shown in the user's language.
namespace DateText {

// Reads an ISO 8601 date-time: "2024-03-05", "2024-03-05 14:30", "2024-03-05T14:30:00",
// with optional seconds, fraction and a zone suffix ("Z", "+02", "+0200", "+02:00").
// The result is the wall-clock time as written: a zone suffix is accepted but nothing is
// converted, so the student sees the time the record names. nullopt when it is no date.
std::optional<QDateTime> parseIso(const QString &text);

// `dateTime` with a QDateTime pattern, in the user's locale (QLocale()).
QString format(const QDateTime &dateTime, const QString &pattern);

} // namespace DateText
