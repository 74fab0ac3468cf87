#include "JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace JsonText {
namespace {

QString doubleText(double d)
{
    if (!std::isfinite(d))
        return QString::number(d);
    // Shortest text that reads back as the same double, keeping one decimal for integral values.
    QString text = QString::number(d, 'g', 17);
    for (int precision = 1; precision <= 17; ++precision) {
        const QString candidate = QString::number(d, 'g', precision);
        if (candidate.toDouble() == d) {
            text = candidate;
            break;
        }
    }
    if (text.contains(u'e')) {
        // Integral values beyond 'g' range: write them out in full.
        if (d == std::floor(d) && std::fabs(d) < 1e21)
            text = QString::number(d, 'f', 0);
        else
            return text;
    }
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

bool isInteger(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString of(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("null");
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float:
        return doubleText(value.toDouble());
    case QMetaType::QVariantList: {
        QStringList parts;
        for (const QVariant &item : value.toList())
            parts << of(item);
        return u'[' + parts.join(QStringLiteral(", ")) + u']';
    }
    case QMetaType::QVariantMap: {
        QStringList parts;
        const QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            parts << it.key() + QStringLiteral(": ") + of(it.value());
        return u'{' + parts.join(QStringLiteral(", ")) + u'}';
    }
    default:
        if (isInteger(value))
            return QString::number(value.toLongLong());
        return value.toString();
    }
}

bool decode(const QByteArray &text, QVariant &value, QString &error)
{
    // Qt's reader takes only an object or an array at the top, while a server may answer
    // any JSON value (true, 1, "ok", null). Wrapped in a one-element array, each of them
    // reads; an empty body or two values side by side do not come out as one element.
    const QByteArray wrapped = '[' + text + "\n]";
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Offsets count in the text as sent, without the opening bracket.
        const int offset = std::clamp(parseError.offset - 1, 0, int(text.size()));
        error = parseError.errorString() + QStringLiteral(" at offset ") + QString::number(offset);
        return false;
    }
    const QJsonArray values = doc.array();
    if (values.size() != 1) {
        error
            = values.isEmpty() ? QStringLiteral("no JSON value") : QStringLiteral("more than one JSON value");
        return false;
    }
    value = values.first().toVariant();
    return true;
}

bool looksLikeJson(const QByteArray &text)
{
    const QByteArray trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    const char first = trimmed.front();
    if (first == '{' || first == '[' || first == '"' || first == '-' || (first >= '0' && first <= '9'))
        return true;
    return trimmed.startsWith("true") || trimmed.startsWith("false") || trimmed.startsWith("null");
}

} // namespace JsonText
