#include "JsonText.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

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
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = parseError.errorString() + QStringLiteral(" at offset ") + QString::number(parseError.offset);
        return false;
    }
    value = doc.toVariant();
    return true;
}

} // namespace JsonText
