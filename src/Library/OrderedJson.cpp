#include "OrderedJson.h"

namespace {

void writeString(QByteArray &out, const QString &text)
{
    out += '"';
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20)
                out += "\\u00" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
            else
                out += c;
        }
    }
    out += '"';
}

} // namespace

OrderedJson::OrderedJson() = default;

OrderedJson::OrderedJson(bool value) : m_kind(Kind::Bool), m_bool(value)
{
}

OrderedJson::OrderedJson(int value) : m_kind(Kind::Number), m_literal(QByteArray::number(value))
{
}

OrderedJson::OrderedJson(const QString &text) : m_kind(Kind::String), m_text(text)
{
}

OrderedJson::OrderedJson(const char *text) : OrderedJson(QString::fromUtf8(text))
{
}

OrderedJson OrderedJson::number(const QByteArray &literal)
{
    OrderedJson value;
    value.m_kind = Kind::Number;
    value.m_literal = literal;
    return value;
}

OrderedJson OrderedJson::array(const QList<OrderedJson> &items)
{
    OrderedJson value;
    value.m_kind = Kind::Array;
    value.m_items = std::make_shared<const QList<OrderedJson>>(items);
    return value;
}

OrderedJson OrderedJson::object(const QList<Member> &members)
{
    OrderedJson value;
    value.m_kind = Kind::Object;
    value.m_members = std::make_shared<const QList<Member>>(members);
    return value;
}

QByteArray OrderedJson::toCompact() const
{
    QByteArray out;
    write(out);
    return out;
}

void OrderedJson::write(QByteArray &out) const
{
    switch (m_kind) {
    case Kind::Null:
        out += "null";
        break;
    case Kind::Bool:
        out += m_bool ? "true" : "false";
        break;
    case Kind::Number:
        out += m_literal;
        break;
    case Kind::String:
        writeString(out, m_text);
        break;
    case Kind::Array: {
        out += '[';
        bool first = true;
        for (const OrderedJson &item : *m_items) {
            if (!first)
                out += ',';
            first = false;
            item.write(out);
        }
        out += ']';
        break;
    }
    case Kind::Object: {
        out += '{';
        bool first = true;
        for (const Member &member : *m_members) {
            if (!first)
                out += ',';
            first = false;
            writeString(out, member.first);
            out += ':';
            member.second.write(out);
        }
        out += '}';
        break;
    }
    }
}
