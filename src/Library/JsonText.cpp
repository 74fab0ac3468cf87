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

namespace {

// Reads JSON text that QJsonDocument has already accepted, keeping what QJsonDocument
// loses: a number written with a fraction or exponent stays a double even when it is
// integral (25.0), so that its text form is what the server sent.
class NumberKeepingReader {
public:
    explicit NumberKeepingReader(const QByteArray &text) : m_text(text) { }

    QVariant value()
    {
        skipSpace();
        switch (peek()) {
        case '{':
            return object();
        case '[':
            return array();
        case '"':
            return string();
        case 't':
            m_pos += 4;
            return true;
        case 'f':
            m_pos += 5;
            return false;
        case 'n':
            m_pos += 4;
            return QVariant::fromValue(nullptr);
        default:
            return number();
        }
    }

private:
    char peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : '\0'; }
    void skipSpace()
    {
        while (m_pos < m_text.size() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_pos;
    }

    QVariant object()
    {
        QVariantMap map;
        ++m_pos; // {
        skipSpace();
        while (peek() != '}' && m_pos < m_text.size()) {
            skipSpace();
            const QString key = string();
            skipSpace();
            ++m_pos; // :
            map.insert(key, value());
            skipSpace();
            if (peek() == ',')
                ++m_pos;
            skipSpace();
        }
        ++m_pos; // }
        return map;
    }

    QVariant array()
    {
        QVariantList list;
        ++m_pos; // [
        skipSpace();
        while (peek() != ']' && m_pos < m_text.size()) {
            list << value();
            skipSpace();
            if (peek() == ',')
                ++m_pos;
            skipSpace();
        }
        ++m_pos; // ]
        return list;
    }

    QString string()
    {
        ++m_pos; // opening quote
        QByteArray plain;
        QString result;
        const auto flush = [&] {
            result += QString::fromUtf8(plain);
            plain.clear();
        };
        while (m_pos < m_text.size() && peek() != '"') {
            const char c = m_text.at(m_pos++);
            if (c != '\\') {
                plain += c;
                continue;
            }
            const char escaped = m_text.at(m_pos++);
            switch (escaped) {
            case 'b':
                plain += '\b';
                break;
            case 'f':
                plain += '\f';
                break;
            case 'n':
                plain += '\n';
                break;
            case 'r':
                plain += '\r';
                break;
            case 't':
                plain += '\t';
                break;
            case 'u': {
                flush();
                result += QChar(char16_t(m_text.mid(m_pos, 4).toUShort(nullptr, 16)));
                m_pos += 4;
                break;
            }
            default:
                // " \ / and, as Qt's reader takes them, any other byte: the character of
                // that code, so that both readers agree on every text they accept.
                flush();
                result += QChar(char16_t(uchar(escaped)));
                break;
            }
        }
        flush();
        ++m_pos; // closing quote
        return result;
    }

    QVariant number()
    {
        const qsizetype start = m_pos;
        bool integral = true;
        while (m_pos < m_text.size()) {
            const char c = peek();
            if (c == '.' || c == 'e' || c == 'E')
                integral = false;
            else if (!(c == '-' || c == '+' || (c >= '0' && c <= '9')))
                break;
            ++m_pos;
        }
        const QByteArray token = m_text.mid(start, m_pos - start);
        if (integral) {
            bool ok = false;
            const qlonglong n = token.toLongLong(&ok);
            if (ok)
                return n;
        }
        return token.toDouble();
    }

    const QByteArray &m_text;
    qsizetype m_pos = 0;
};

} // namespace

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
    if (doc.array().size() != 1) {
        error = doc.array().isEmpty() ? QStringLiteral("no JSON value")
                                      : QStringLiteral("more than one JSON value");
        return false;
    }
    NumberKeepingReader reader(text);
    value = reader.value();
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
