#include "DateText.h"

#include <QLocale>
#include <QRegularExpression>

namespace DateText {

std::optional<QDateTime> parseIso(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d{1,9}))?)?)"
                       R"((?:Z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    const QString fraction = match.captured(7).left(3).leftJustified(3, u'0');
    const QTime time(
        match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), fraction.toInt());
    // QDate and QTime check the ranges: 2024-02-30 or 25:00 is no date.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

QString format(const QDateTime &dateTime, const QString &pattern)
{
    // The user's language names the months and the half of the day; in US English (and in
    // the C locale of a machine with none set) the text is the record's US date.
    return QLocale().toString(dateTime, pattern);
}

} // namespace DateText
