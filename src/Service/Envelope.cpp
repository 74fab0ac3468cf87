/*
 * Sorts a decoded answer into one of the four kinds and reads data and message out of it without
 * converting them.
 */
#include "Envelope.h"

#include "Library/JsonText.h"

namespace {

bool isAbsent(const QVariant &value)
{
    // A missing value and a JSON null both count as absent.
    return !value.isValid() || value.isNull();
}

} // namespace

Envelope Envelope::read(const QVariant &answer)
{
    Envelope envelope;
    if (isAbsent(answer))
        return envelope;
    // The raw answer is kept in data, so a caller can still show what came.
    if (answer.typeId() != QMetaType::QVariantMap || !answer.toMap().contains(QStringLiteral("status"))) {
        envelope.kind = Kind::Malformed;
        envelope.data = answer;
        return envelope;
    }
    const QVariantMap map = answer.toMap();
    const QVariant status = map.value(QStringLiteral("status"));
    envelope.data = map.value(QStringLiteral("data"));
    envelope.message = map.value(QStringLiteral("message"));
    // Only the exact string "success" succeeds; a status of true, 1 or "Success" makes the
    // envelope Refused.
    const bool success
        = status.typeId() == QMetaType::QString && status.toString() == QLatin1String("success");
    envelope.kind = success ? Kind::Succeeded : Kind::Refused;
    return envelope;
}

QString Envelope::dataText(const QString &fallback) const
{
    return isAbsent(data) ? fallback : JsonText::of(data);
}

QString Envelope::messageText(const QString &fallback) const
{
    return isAbsent(message) ? fallback : JsonText::of(message);
}

std::optional<QVariantList> Envelope::dataList() const
{
    if (data.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return data.toList();
}

std::optional<QVariantMap> Envelope::dataObject() const
{
    if (data.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return data.toMap();
}
