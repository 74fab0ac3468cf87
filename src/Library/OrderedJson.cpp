/*
 * Writes QVariant trees as compact JSON by hand, so that Object members come out in insertion
 * order and numbers keep the text that JsonText gives them. Object holds its members in a list
 * that is searched by name. writeValue dispatches on the variant's type and recurses through
 * writeMembers and writeList, all appending to one shared output string.
 */
#include "OrderedJson.h"

#include "JsonText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>

#include <cmath>

namespace OrderedJson {

// The scan is linear, so a repeated name is replaced in place and keeps its first position:
// inserting a, b and then a again gives a, b with the new value of a.
void Object::insert(const QString &name, const QVariant &value)
{
    for (auto &member : m_members) {
        if (member.first == name) {
            member.second = value;
            return;
        }
    }
    m_members.append({ name, value });
}

QVariant Object::value(const QString &name) const
{
    for (const auto &member : m_members)
        if (member.first == name)
            return member.second;
    return {};
}

bool Object::contains(const QString &name) const
{
    for (const auto &member : m_members)
        if (member.first == name)
            return true;
    return false;
}

QStringList Object::keys() const
{
    QStringList names;
    for (const auto &member : m_members)
        names << member.first;
    return names;
}

namespace {

// A surrogate without its partner has no UTF-8 form: written as is, it would go out as a
// replacement character. Escaped, it reaches the reader unchanged.
bool isUnpairedSurrogate(const QString &text, qsizetype i)
{
    // A high surrogate needs a low one right after it, and a low one needs a high one right before
    // it; a high surrogate at the last index is therefore unpaired.
    const QChar c = text.at(i);
    if (c.isHighSurrogate())
        return i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return i == 0 || !text.at(i - 1).isHighSurrogate();
    return false;
}

void writeString(const QString &text, QString &out)
{
    out += u'"';
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\b':
            out += QStringLiteral("\\b");
            break;
        case u'\f':
            out += QStringLiteral("\\f");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 0x20 || isUnpairedSurrogate(text, i))
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
}

void writeValue(const QVariant &value, QString &out);

void writeMembers(const QList<QPair<QString, QVariant>> &members, QString &out)
{
    out += u'{';
    bool first = true;
    for (const auto &member : members) {
        if (!first)
            out += u',';
        first = false;
        writeString(member.first, out);
        out += u':';
        writeValue(member.second, out);
    }
    out += u'}';
}

void writeList(const QVariantList &items, QString &out)
{
    out += u'[';
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += u',';
        writeValue(items.at(i), out);
    }
    out += u']';
}

void writeValue(const QVariant &value, QString &out)
{
    // Invalid and null variants both become null, and because this is checked first they never
    // reach the type switch.
    if (!value.isValid() || value.isNull()) {
        out += QStringLiteral("null");
        return;
    }
    // Object is matched by its metatype before the switch, since the switch has no case for its
    // type id.
    if (value.metaType() == QMetaType::fromType<Object>()) {
        writeMembers(value.value<Object>().members(), out);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        out += value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        // JSON has no text for these; null is what JSON writers put in their place.
        out += std::isfinite(value.toDouble()) ? JsonText::of(value) : QStringLiteral("null");
        return;
    case QMetaType::QVariantList:
        writeList(value.toList(), out);
        return;
    case QMetaType::QStringList:
        // The string list is turned into a variant list so that each item goes through writeValue
        // and is quoted by writeString.
        writeList(QVariant(value.toStringList()).toList(), out);
        return;
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        // Hash entries pass through a QVariantMap, so both kinds come out sorted by key.
        const QVariantMap map = value.toMap();
        QList<QPair<QString, QVariant>> members;
        for (auto it = map.begin(); it != map.end(); ++it)
            members.append({ it.key(), it.value() });
        writeMembers(members, out);
        return;
    }
    case QMetaType::QJsonValue:
    case QMetaType::QJsonObject:
    case QMetaType::QJsonArray:
        // Qt's JSON types are turned into plain variants and written again, so their objects also
        // come out sorted by key.
        writeValue(value.toJsonValue().toVariant(), out);
        return;
    default:
        // Anything else is written bare only when JsonText counts it as an integer; otherwise its
        // text form goes out quoted, so a QString holding 17 stays a text.
        if (JsonText::isInteger(value)) {
            out += JsonText::of(value);
            return;
        }
        writeString(JsonText::of(value), out);
    }
}

} // namespace

QString write(const QVariant &value)
{
    QString out;
    writeValue(value, out);
    return out;
}

QString write(const QList<Object> &objects)
{
    QVariantList items;
    for (const Object &object : objects)
        items << QVariant::fromValue(object);
    return write(QVariant(items));
}

} // namespace OrderedJson
