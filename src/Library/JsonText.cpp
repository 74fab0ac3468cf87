#include "JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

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

// Reads JSON text in one pass, keeping what QJsonDocument loses: a number written with a
// fraction or exponent stays a double even when it is integral (25.0), so that its text
// form is what the server sent.
//
// Checking, it reads text nobody has vetted and gives up at the first thing it does not
// know Qt's reader to accept alike: every syntax error, and also text where the two might
// part ways (raw control characters, a backslash before a non-ASCII byte, numbers such as
// ".5" or out of range, nesting near Qt's limit). decode() then lets Qt's reader decide
// and, when it accepts, reads again Trusting, taking such text as Qt does. Answers of the
// school are plain JSON and are read once.
class NumberKeepingReader {
public:
    enum class Mode { Checking, Trusting };

    NumberKeepingReader(const QByteArray &text, Mode mode) : m_text(text), m_checking(mode == Mode::Checking)
    {
    }

    // The one value the text holds; nullopt when the text is not that, or Checking gave up.
    std::optional<QVariant> document()
    {
        QVariant result;
        skipSpace();
        if (!value(result, 0))
            return std::nullopt;
        skipSpace();
        if (m_pos != m_text.size())
            return std::nullopt;
        return result;
    }

private:
    // Qt's reader refuses nesting past 1,024 levels, counting the list decode() wraps the
    // text in; a checked read stops well short of that.
    static constexpr int maxCheckedDepth = 1000;

    char peek() const { return m_pos < m_text.size() ? m_text.at(m_pos) : '\0'; }
    void skipSpace()
    {
        while (m_pos < m_text.size() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++m_pos;
    }
    // Skips digits; false when there were none.
    bool skipDigits()
    {
        const qsizetype start = m_pos;
        while (peek() >= '0' && peek() <= '9')
            ++m_pos;
        return m_pos > start;
    }

    bool value(QVariant &out, int depth)
    {
        switch (peek()) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"': {
            QString text;
            if (!string(text))
                return false;
            out = text;
            return true;
        }
        case 't':
            return literal("true", true, out);
        case 'f':
            return literal("false", false, out);
        case 'n':
            return literal("null", QVariant::fromValue(nullptr), out);
        default:
            return number(out);
        }
    }

    bool literal(QByteArrayView word, const QVariant &meaning, QVariant &out)
    {
        if (m_text.size() - m_pos < word.size() || QByteArrayView(m_text).sliced(m_pos, word.size()) != word)
            return false;
        m_pos += word.size();
        out = meaning;
        return true;
    }

    bool object(QVariant &out, int depth)
    {
        if (m_checking && depth > maxCheckedDepth)
            return false;
        QVariantMap map;
        ++m_pos; // {
        skipSpace();
        if (peek() != '}') {
            while (true) {
                QString key;
                if (peek() != '"' || !string(key))
                    return false;
                skipSpace();
                if (peek() != ':')
                    return false;
                ++m_pos;
                skipSpace();
                QVariant member;
                if (!value(member, depth))
                    return false;
                // A key given twice keeps its last value, as in Qt's reader.
                map.insert(key, member);
                skipSpace();
                if (peek() != ',')
                    break;
                ++m_pos;
                skipSpace();
            }
        }
        if (peek() != '}')
            return false;
        ++m_pos;
        out = map;
        return true;
    }

    bool array(QVariant &out, int depth)
    {
        if (m_checking && depth > maxCheckedDepth)
            return false;
        QVariantList list;
        ++m_pos; // [
        skipSpace();
        if (peek() != ']') {
            while (true) {
                QVariant item;
                if (!value(item, depth))
                    return false;
                list << item;
                skipSpace();
                if (peek() != ',')
                    break;
                ++m_pos;
                skipSpace();
            }
        }
        if (peek() != ']')
            return false;
        ++m_pos;
        out = list;
        return true;
    }

    // The text between two quotes; runs without escapes are decoded as UTF-8 in one go.
    bool string(QString &out)
    {
        ++m_pos; // opening quote
        qsizetype run = m_pos;
        const auto takeRun = [&] {
            const QByteArrayView plain = QByteArrayView(m_text).sliced(run, m_pos - run);
            if (m_checking && !isPlainUtf8(plain))
                return false;
            out += QString::fromUtf8(plain);
            return true;
        };
        while (m_pos < m_text.size()) {
            const char c = m_text.at(m_pos);
            if (c == '"') {
                if (!takeRun())
                    return false;
                ++m_pos;
                return true;
            }
            if (c != '\\') {
                ++m_pos;
                continue;
            }
            if (!takeRun() || ++m_pos >= m_text.size())
                return false;
            const char escaped = m_text.at(m_pos++);
            switch (escaped) {
            case 'b':
                out += u'\b';
                break;
            case 'f':
                out += u'\f';
                break;
            case 'n':
                out += u'\n';
                break;
            case 'r':
                out += u'\r';
                break;
            case 't':
                out += u'\t';
                break;
            case 'u': {
                char16_t code = 0;
                for (int i = 0; i < 4; ++i) {
                    const int digit = hexValue(peek());
                    if (digit < 0)
                        return false;
                    code = char16_t(code * 16 + digit);
                    ++m_pos;
                }
                out += QChar(code);
                break;
            }
            default:
                // " \ / and, as Qt's reader takes them, any other byte: the character of
                // that code, so that both readers agree on every text they accept.
                if (m_checking && uchar(escaped) >= 0x80)
                    return false;
                out += QChar(char16_t(uchar(escaped)));
                break;
            }
            run = m_pos;
        }
        return false; // no closing quote
    }

    static int hexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Valid UTF-8 without control characters.
    static bool isPlainUtf8(QByteArrayView text)
    {
        for (const char c : text) {
            if (uchar(c) < 0x20)
                return false;
        }
        return text.isValidUtf8();
    }

    bool number(QVariant &out)
    {
        const qsizetype start = m_pos;
        bool integral = true;
        if (peek() == '-')
            ++m_pos;
        // Checking takes only the plain JSON forms: digits before a point and after it, and
        // in an exponent.
        bool plain = true;
        if (peek() == '0')
            ++m_pos;
        else
            plain = skipDigits();
        if (peek() == '.') {
            integral = false;
            ++m_pos;
            plain = skipDigits() && plain;
        }
        if (peek() == 'e' || peek() == 'E') {
            integral = false;
            ++m_pos;
            if (peek() == '-' || peek() == '+')
                ++m_pos;
            plain = skipDigits() && plain;
        }
        if (m_checking && !plain)
            return false;
        const QByteArray token = QByteArray::fromRawData(m_text.constData() + start, m_pos - start);
        bool ok = false;
        if (integral) {
            const qlonglong n = token.toLongLong(&ok);
            if (ok) {
                out = n;
                return true;
            }
        }
        const double d = token.toDouble(&ok);
        if (!ok || (m_checking && !std::isfinite(d)))
            return false;
        out = d;
        return true;
    }

    const QByteArray &m_text;
    const bool m_checking;
    qsizetype m_pos = 0;
};

} // namespace

bool decode(const QByteArray &text, QVariant &value, QString &error)
{
    if (std::optional<QVariant> read
        = NumberKeepingReader(text, NumberKeepingReader::Mode::Checking).document()) {
        value = *read;
        return true;
    }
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
    value = NumberKeepingReader(text, NumberKeepingReader::Mode::Trusting).document().value_or(QVariant());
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
