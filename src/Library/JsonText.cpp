#include "JsonText.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

#include <cmath>
#include <cstdio>

namespace JsonText {
namespace {

// Qt's JSON containers store an integral double (1.0) as an integer, so a value decoded
// through QJsonDocument can no longer tell 1.0 from 1. This reader keeps the number's
// form: no fraction or exponent -> qlonglong (double beyond its range), else double.
// It runs on text QJsonDocument has already accepted.
class FaithfulReader {
public:
    explicit FaithfulReader(const QByteArray &text) : m_text(text) { }

    bool read(QVariant &value)
    {
        skipSpace();
        if (!readValue(value, 0))
            return false;
        skipSpace();
        return m_at == m_text.size();
    }

private:
    static constexpr int maxDepth = 512;

    void skipSpace()
    {
        while (m_at < m_text.size()
            && (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

    bool literal(const char *word, QVariant result, QVariant &value)
    {
        const qsizetype length = qsizetype(qstrlen(word));
        if (m_text.mid(m_at, length) != word)
            return false;
        m_at += length;
        value = std::move(result);
        return true;
    }

    bool readValue(QVariant &value, int depth)
    {
        if (m_at >= m_text.size() || depth > maxDepth)
            return false;
        switch (m_text[m_at]) {
        case '{':
            return readObject(value, depth);
        case '[':
            return readList(value, depth);
        case '"': {
            QString text;
            if (!readString(text))
                return false;
            value = text;
            return true;
        }
        case 't':
            return literal("true", true, value);
        case 'f':
            return literal("false", false, value);
        case 'n':
            return literal("null", QVariant::fromValue(nullptr), value);
        default:
            return readNumber(value);
        }
    }

    bool readObject(QVariant &value, int depth)
    {
        QVariantMap map;
        ++m_at;
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == '}') {
            ++m_at;
            value = map;
            return true;
        }
        while (m_at < m_text.size()) {
            QString key;
            QVariant member;
            skipSpace();
            if (m_at >= m_text.size() || m_text[m_at] != '"' || !readString(key))
                return false;
            skipSpace();
            if (m_at >= m_text.size() || m_text[m_at] != ':')
                return false;
            ++m_at;
            skipSpace();
            if (!readValue(member, depth + 1))
                return false;
            map.insert(key, member);
            skipSpace();
            if (m_at < m_text.size() && m_text[m_at] == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_text.size() && m_text[m_at] == '}') {
                ++m_at;
                value = map;
                return true;
            }
            return false;
        }
        return false;
    }

    bool readList(QVariant &value, int depth)
    {
        QVariantList list;
        ++m_at;
        skipSpace();
        if (m_at < m_text.size() && m_text[m_at] == ']') {
            ++m_at;
            value = list;
            return true;
        }
        while (m_at < m_text.size()) {
            QVariant item;
            skipSpace();
            if (!readValue(item, depth + 1))
                return false;
            list.append(item);
            skipSpace();
            if (m_at < m_text.size() && m_text[m_at] == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_text.size() && m_text[m_at] == ']') {
                ++m_at;
                value = list;
                return true;
            }
            return false;
        }
        return false;
    }

    bool readHex(char32_t &unit)
    {
        if (m_at + 4 > m_text.size())
            return false;
        bool ok = false;
        unit = char32_t(m_text.mid(m_at, 4).toUInt(&ok, 16));
        m_at += 4;
        return ok;
    }

    bool readString(QString &text)
    {
        ++m_at; // the opening quote
        QByteArray plain;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at++];
            if (c == '"') {
                text += QString::fromUtf8(plain);
                return true;
            }
            if (c != '\\') {
                plain += c;
                continue;
            }
            if (m_at >= m_text.size())
                return false;
            const char escaped = m_text[m_at++];
            switch (escaped) {
            case '"':
            case '\\':
            case '/':
                plain += escaped;
                break;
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
                char32_t unit = 0;
                if (!readHex(unit))
                    return false;
                if (QChar::isHighSurrogate(unit) && m_text.mid(m_at, 2) == "\\u") {
                    const qsizetype back = m_at;
                    m_at += 2;
                    char32_t low = 0;
                    if (readHex(low) && QChar::isLowSurrogate(low))
                        unit = QChar::surrogateToUcs4(char16_t(unit), char16_t(low));
                    else
                        m_at = back;
                }
                plain += QString::fromUcs4(&unit, 1).toUtf8();
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    bool readNumber(QVariant &value)
    {
        const qsizetype start = m_at;
        bool integral = true;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '.' || c == 'e' || c == 'E')
                integral = false;
            else if (!(c == '-' || c == '+' || (c >= '0' && c <= '9')))
                break;
            ++m_at;
        }
        const QByteArray number = m_text.mid(start, m_at - start);
        bool ok = false;
        if (integral) {
            const qlonglong n = number.toLongLong(&ok);
            if (ok) {
                value = n;
                return true;
            }
        }
        const double d = number.toDouble(&ok);
        if (ok)
            value = d;
        return ok;
    }

    const QByteArray &m_text;
    qsizetype m_at = 0;
};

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
    // QJsonDocument has checked the text; read it again keeping each number's form.
    FaithfulReader reader(text);
    if (!reader.read(value))
        value = doc.toVariant();
    return true;
}

} // namespace JsonText
