#include "SpokenTextMath.h"
#include "SpokenText.h"
#include "SpokenTextWords.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// Reads one LaTeX expression aloud: a small recursive reader over groups, commands,
// numbers, letters and symbols, with superscripts and subscripts after any of them. Every
// step down (a group, a command's argument) passes through atom(), which stops going deeper
// past SpokenTextMath::maxDepth.
class MathReader {
public:
    explicit MathReader(const QString &latex) : m_text(latex) { }

    QString read()
    {
        QStringList words = expression(QChar());
        return SpokenTextMath::tidy(words.join(u' '));
    }

private:
    const QString m_text;
    qsizetype m_pos = 0;
    int m_depth = 0;

    bool atEnd() const { return m_pos >= m_text.size(); }
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }

    void skipSpaces()
    {
        while (!atEnd() && peek().isSpace())
            ++m_pos;
    }

    // Atoms up to the closing character (or the end), each with its scripts.
    QStringList expression(QChar closing)
    {
        QStringList words;
        while (true) {
            skipSpaces();
            if (atEnd())
                break;
            if (!closing.isNull() && peek() == closing) {
                ++m_pos;
                break;
            }
            if (closing.isNull() && peek() == u'}') { // a stray brace
                ++m_pos;
                continue;
            }
            words << atom();
            words << scripts();
        }
        return words;
    }

    QString scripts()
    {
        QStringList words;
        while (true) {
            skipSpaces();
            if (peek() == u'^') {
                ++m_pos;
                words << power(argumentWords());
            } else if (peek() == u'_') {
                ++m_pos;
                words << QStringLiteral("sub") << argumentWords();
            } else {
                break;
            }
        }
        return words.join(u' ');
    }

    static QString power(const QString &exponent)
    {
        if (exponent == QLatin1String("2"))
            return QStringLiteral("squared");
        if (exponent == QLatin1String("3"))
            return QStringLiteral("cubed");
        if (exponent == QLatin1String("degrees"))
            return exponent;
        return QStringLiteral("to the power of ") + exponent;
    }

    // One argument of a command or a script: a group, or a single atom (x^2, \frac12).
    QString argumentWords()
    {
        skipSpaces();
        if (atEnd())
            return {};
        if (peek() == u'{') {
            ++m_pos;
            return SpokenTextMath::tidy(expression(u'}').join(u' '));
        }
        if (peek().isDigit())
            return QString(m_text.at(m_pos++));
        return atom();
    }

    // A group's text as it stands (the argument of \text).
    QString rawGroup()
    {
        skipSpaces();
        if (peek() != u'{')
            return atom();
        ++m_pos;
        int depth = 1;
        QString text;
        while (!atEnd()) {
            const QChar c = m_text.at(m_pos++);
            if (c == u'{')
                ++depth;
            else if (c == u'}' && --depth == 0)
                break;
            if (c != u'{' && c != u'}')
                text += c;
        }
        return text;
    }

    QString atom()
    {
        if (m_depth >= SpokenTextMath::maxDepth)
            return plainRest();
        ++m_depth;
        QString words = nextAtom();
        --m_depth;
        return words;
    }

    // The rest of the formula as it stands, without its TeX markup characters.
    QString plainRest()
    {
        QString rest = m_text.mid(m_pos);
        m_pos = m_text.size();
        for (QChar &c : rest)
            if (c == u'{' || c == u'}' || c == u'\\')
                c = u' ';
        return rest;
    }

    QString nextAtom()
    {
        const QChar c = peek();
        if (c == u'{') {
            ++m_pos;
            return SpokenTextMath::tidy(expression(u'}').join(u' '));
        }
        if (c == u'\\')
            return command();
        if (c.isDigit() || (c == u'.' && m_pos + 1 < m_text.size() && m_text.at(m_pos + 1).isDigit())) {
            QString number;
            while (!atEnd() && (peek().isDigit() || peek() == u'.'))
                number += m_text.at(m_pos++);
            if (number.endsWith(u'.')) {
                number.chop(1);
                --m_pos;
            }
            return number;
        }
        ++m_pos;
        if (c.isLetter())
            return QString(c);
        return SpokenTextWords::symbols().value(c, QString());
    }

    QString command()
    {
        ++m_pos; // the backslash
        if (atEnd())
            return {};
        QString name;
        if (!peek().isLetter()) {
            name = QString(m_text.at(m_pos++));
        } else {
            while (!atEnd() && peek().isLetter())
                name += m_text.at(m_pos++);
        }
        if (name == QLatin1String("frac") || name == QLatin1String("dfrac")
            || name == QLatin1String("tfrac")) {
            const QString numerator = argumentWords();
            const QString denominator = argumentWords();
            // A long numerator is announced, so the listener knows where the "over" belongs.
            if (numerator.contains(u' ') || denominator.contains(u' '))
                return QStringLiteral("the fraction ") + numerator + QStringLiteral(", over ") + denominator
                    + u',';
            return numerator + QStringLiteral(" over ") + denominator + u',';
        }
        if (name == QLatin1String("sqrt")) {
            skipSpaces();
            QString degree;
            if (peek() == u'[') {
                ++m_pos;
                degree = SpokenTextMath::tidy(expression(u']').join(u' '));
            }
            const QString radicand = argumentWords();
            if (degree.isEmpty() || degree == QLatin1String("2"))
                return QStringLiteral("the square root of ") + radicand + u',';
            if (degree == QLatin1String("3"))
                return QStringLiteral("the cube root of ") + radicand + u',';
            return QStringLiteral("the ") + degree + QStringLiteral("th root of ") + radicand + u',';
        }
        if (SpokenTextWords::isTextCommand(name))
            return rawGroup();
        // Accents are said after their letter: "x bar", "x hat"; an arrow makes a vector.
        if (name == QLatin1String("bar") || name == QLatin1String("overline"))
            return argumentWords() + QStringLiteral(" bar");
        if (name == QLatin1String("hat") || name == QLatin1String("widehat"))
            return argumentWords() + QStringLiteral(" hat");
        if (name == QLatin1String("vec") || name == QLatin1String("overrightarrow"))
            return QStringLiteral("vector ") + argumentWords();
        if (name == QLatin1String("left") || name == QLatin1String("right")) {
            skipSpaces();
            if (peek() == u'\\') { // \left\{ and the like
                ++m_pos;
                if (!atEnd())
                    ++m_pos;
            } else if (!atEnd()) {
                ++m_pos;
            }
            return {};
        }
        if (name == QLatin1String("begin") || name == QLatin1String("end")) {
            rawGroup();
            return {};
        }
        if (name == QLatin1String("\\"))
            return QStringLiteral(",");
        if (SpokenTextWords::isSilentCommand(name) || name == QLatin1String(";") || name == QLatin1String("!")
            || name == QLatin1String(":") || name == QLatin1String(" "))
            return {};
        if (name == QLatin1String("{") || name == QLatin1String("}"))
            return {};
        const auto known = SpokenTextWords::commands().constFind(name);
        if (known != SpokenTextWords::commands().constEnd())
            return *known;
        return name;
    }
};

// Where a closing delimiter next occurs at or after a position. The answer is remembered,
// so that the openings of one text, asked about in order, cost one pass over it together.
class NextClosing {
public:
    NextClosing(const QString &text, const QString &delimiter) : m_text(text), m_delimiter(delimiter) { }

    qsizetype from(qsizetype at)
    {
        const bool known = m_searchedFrom >= 0 && m_searchedFrom <= at && (m_found < 0 || m_found >= at);
        if (!known) {
            m_searchedFrom = at;
            m_found = m_text.indexOf(m_delimiter, at);
        }
        return m_found;
    }

private:
    const QString &m_text;
    const QString m_delimiter;
    qsizetype m_searchedFrom = -1;
    qsizetype m_found = -1;
};

// Word characters and blanks as the ASCII classes of regular expressions know them: a
// letter outside ASCII next to a dollar does not keep it from opening math.
bool isWordCharacter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

bool isBlank(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

struct MathSpan {
    qsizetype end = -1; // past the closing delimiter; -1 when no span starts here
    QString latex;
    bool display = false;
};

// Finds the math spans of a text from left to right: $$...$$, \[...\], \(...\), and $...$
// with no blank inside its dollars, no word character around them and no line break.
class MathSpans {
public:
    explicit MathSpans(const QString &text) : m_text(text) { }

    MathSpan at(qsizetype i)
    {
        for (Delimited &kind : m_delimited) {
            if (QStringView(m_text).mid(i, 2) != kind.opening)
                continue;
            const qsizetype close = kind.closing.from(i + 3);
            if (close >= 0)
                return { close + 2, m_text.mid(i + 2, close - i - 2), kind.display };
        }
        return inlineAt(i);
    }

private:
    struct Delimited {
        QLatin1String opening;
        NextClosing closing;
        bool display;
    };

    MathSpan inlineAt(qsizetype i) const
    {
        const qsizetype n = m_text.size();
        if (m_text.at(i) != u'$' || i + 1 >= n)
            return {};
        if (i > 0 && (m_text.at(i - 1) == u'\\' || isWordCharacter(m_text.at(i - 1))))
            return {};
        const QChar first = m_text.at(i + 1);
        if (isBlank(first) || first == u'$')
            return {};
        qsizetype close = i + 1;
        while (close < n && m_text.at(close) != u'$' && m_text.at(close) != u'\n')
            ++close;
        if (close >= n || m_text.at(close) != u'$' || isBlank(m_text.at(close - 1)))
            return {};
        if (close + 1 < n && isWordCharacter(m_text.at(close + 1)))
            return {};
        return { close + 1, m_text.mid(i + 1, close - i - 1), false };
    }

    const QString &m_text;
    Delimited m_delimited[3] {
        { QLatin1String("$$"), NextClosing(m_text, QStringLiteral("$$")), true },
        { QLatin1String("\\["), NextClosing(m_text, QStringLiteral("\\]")), true },
        { QLatin1String("\\("), NextClosing(m_text, QStringLiteral("\\)")), false },
    };
};

} // namespace

QString SpokenText::mathWords(const QString &latex)
{
    return MathReader(latex).read();
}

QString SpokenTextMath::speakMath(const QString &text)
{
    MathSpans spans(text);
    QString out;
    qsizetype last = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const MathSpan span = spans.at(i);
        if (span.end < 0) {
            ++i;
            continue;
        }
        out += QStringView(text).mid(last, i - last);
        // Display math stands as a sentence of its own.
        out += u' ' + SpokenText::mathWords(span.latex)
            + (span.display ? QStringLiteral(". ") : QStringLiteral(" "));
        i = last = span.end;
    }
    out += QStringView(text).mid(last);
    return out;
}

QString SpokenTextMath::tidy(QString words)
{
    // Spaces first: the patterns after them then meet single blanks only, and stay linear.
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    static const QRegularExpression spaceBeforeComma(QStringLiteral("\\s+([,.])"));
    static const QRegularExpression doubledCommas(QStringLiteral(",(\\s*,)+"));
    static const QRegularExpression doubledStops(QStringLiteral("([.,:;!?])(\\s*\\.)+"));
    words.replace(spaces, QStringLiteral(" "));
    words.replace(spaceBeforeComma, QStringLiteral("\\1"));
    words.replace(doubledCommas, QStringLiteral(","));
    words.replace(doubledStops, QStringLiteral("\\1"));
    words = words.trimmed();
    while (words.endsWith(u','))
        words.chop(1);
    return words;
}
