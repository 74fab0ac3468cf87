#include "SpokenText.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

const QString codeBlockNotice = QStringLiteral("Code block omitted.");

const QHash<QString, QString> &commandWords()
{
    static const QHash<QString, QString> words {
        // Greek letters; a capital one is read as its name too.
        { "alpha", "alpha" },
        { "beta", "beta" },
        { "gamma", "gamma" },
        { "Gamma", "gamma" },
        { "delta", "delta" },
        { "Delta", "delta" },
        { "epsilon", "epsilon" },
        { "varepsilon", "epsilon" },
        { "zeta", "zeta" },
        { "eta", "eta" },
        { "theta", "theta" },
        { "Theta", "theta" },
        { "vartheta", "theta" },
        { "iota", "iota" },
        { "kappa", "kappa" },
        { "lambda", "lambda" },
        { "Lambda", "lambda" },
        { "mu", "mu" },
        { "nu", "nu" },
        { "xi", "xi" },
        { "Xi", "xi" },
        { "pi", "pi" },
        { "Pi", "pi" },
        { "rho", "rho" },
        { "sigma", "sigma" },
        { "Sigma", "sigma" },
        { "tau", "tau" },
        { "upsilon", "upsilon" },
        { "phi", "phi" },
        { "varphi", "phi" },
        { "Phi", "phi" },
        { "chi", "chi" },
        { "psi", "psi" },
        { "Psi", "psi" },
        { "omega", "omega" },
        { "Omega", "omega" },
        // Operators and relations.
        { "times", "times" },
        { "cdot", "times" },
        { "div", "divided by" },
        { "pm", "plus or minus" },
        { "mp", "minus or plus" },
        { "neq", "is not equal to" },
        { "ne", "is not equal to" },
        { "leq", "is less than or equal to" },
        { "le", "is less than or equal to" },
        { "geq", "is greater than or equal to" },
        { "ge", "is greater than or equal to" },
        { "approx", "is approximately" },
        { "equiv", "is equivalent to" },
        { "sim", "is similar to" },
        { "propto", "is proportional to" },
        { "lt", "is less than" },
        { "gt", "is greater than" },
        { "to", "to" },
        { "rightarrow", "gives" },
        { "Rightarrow", "implies" },
        { "implies", "implies" },
        { "iff", "if and only if" },
        { "infty", "infinity" },
        { "in", "in" },
        { "notin", "not in" },
        { "subset", "subset of" },
        { "cup", "union" },
        { "cap", "intersection" },
        { "angle", "angle" },
        { "triangle", "triangle" },
        { "perp", "is perpendicular to" },
        { "parallel", "is parallel to" },
        { "circ", "degrees" },
        { "degree", "degrees" },
        { "sum", "the sum of" },
        { "prod", "the product of" },
        { "int", "the integral of" },
        { "lim", "the limit of" },
        { "partial", "partial" },
        { "nabla", "nabla" },
        { "ldots", "dot dot dot" },
        { "cdots", "dot dot dot" },
        { "dots", "dot dot dot" },
        { "therefore", "therefore" },
        { "because", "because" },
        // Functions.
        { "sin", "sine" },
        { "cos", "cosine" },
        { "tan", "tangent" },
        { "cot", "cotangent" },
        { "sec", "secant" },
        { "csc", "cosecant" },
        { "arcsin", "arc sine" },
        { "arccos", "arc cosine" },
        { "arctan", "arc tangent" },
        { "log", "log" },
        { "ln", "natural log of" },
        { "exp", "exp" },
        { "max", "max" },
        { "min", "min" },
        { "det", "determinant" },
        // Escaped characters.
        { "%", "percent" },
        { "$", "dollars" },
        { "&", "and" },
        { "#", "number" },
    };
    return words;
}

const QHash<QChar, QString> &symbolWords()
{
    static const QHash<QChar, QString> words {
        { u'+', "plus" },
        { u'-', "minus" },
        { QChar(0x2212), "minus" },
        { u'=', "equals" },
        { u'<', "is less than" },
        { u'>', "is greater than" },
        { u'/', "over" },
        { u'*', "times" },
        { QChar(0x00D7), "times" },
        { QChar(0x00F7), "divided by" },
        { u'!', "factorial" },
        { u'%', "percent" },
        { u'|', "" },
        { u'(', "" },
        { u')', "" },
        { u'[', "" },
        { u']', "" },
        { u',', "," },
        { u'.', "." },
        { u':', "to" },
        { u';', "," },
        { u'\'', "prime" },
        { QChar(0x00B0), "degrees" },
        { u'&', "" },
        { u'~', "" },
    };
    return words;
}

// Commands whose argument is read as it stands: text inside math, or a font change.
bool isTextCommand(const QString &name)
{
    static const QStringList names { "text", "textrm", "textbf", "textit", "mathrm", "mathbf", "mathit",
        "mathsf", "mathcal", "mathbb", "operatorname", "boldsymbol", "bm", "mbox", "underline" };
    return names.contains(name);
}

// Spacing and sizing commands that say nothing.
bool isSilentCommand(const QString &name)
{
    static const QStringList names { "left", "right", "big", "Big", "bigg", "Bigg", "quad", "qquad",
        "displaystyle", "textstyle", "limits", "nolimits", "mathrm", "," };
    return names.contains(name);
}

// Reads one LaTeX expression aloud: a small recursive reader over groups, commands,
// numbers, letters and symbols, with superscripts and subscripts after any of them.
class MathReader {
public:
    explicit MathReader(const QString &latex) : m_text(latex) { }

    QString read()
    {
        QStringList words = expression(QChar());
        return tidy(words.join(u' '));
    }

private:
    // Every nested reading (a group, a command's argument) passes through atom(); past this
    // depth the rest of the formula is read as it stands, so that no formula from outside
    // can exhaust the stack.
    static constexpr int maxDepth = 64;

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
            return tidy(expression(u'}').join(u' '));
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
        if (m_depth >= maxDepth) {
            const QString rest = m_text.mid(m_pos);
            m_pos = m_text.size();
            return rest;
        }
        ++m_depth;
        const QString words = nestedAtom();
        --m_depth;
        return words;
    }

    QString nestedAtom()
    {
        const QChar c = peek();
        if (c == u'{') {
            ++m_pos;
            return tidy(expression(u'}').join(u' '));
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
        return symbolWords().value(c, QString());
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
                degree = tidy(expression(u']').join(u' '));
            }
            const QString radicand = argumentWords();
            if (degree.isEmpty() || degree == QLatin1String("2"))
                return QStringLiteral("the square root of ") + radicand + u',';
            if (degree == QLatin1String("3"))
                return QStringLiteral("the cube root of ") + radicand + u',';
            return QStringLiteral("the ") + degree + QStringLiteral("th root of ") + radicand + u',';
        }
        if (isTextCommand(name))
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
        if (isSilentCommand(name) || name == QLatin1String(";") || name == QLatin1String("!")
            || name == QLatin1String(":") || name == QLatin1String(" "))
            return {};
        if (name == QLatin1String("{") || name == QLatin1String("}"))
            return {};
        const auto known = commandWords().constFind(name);
        if (known != commandWords().constEnd())
            return *known;
        return name;
    }

public:
    static QString tidy(QString words)
    {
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
};

// The math of one line of text, between $$ $$, \[ \], $ $ or \( \), read as words.
QString speakMath(const QString &line)
{
    static const QRegularExpression math(
        QStringLiteral(
            R"(\$\$(.+?)\$\$|\\\[(.+?)\\\]|\\\((.+?)\\\)|(?<![\\\w])\$(?!\s)([^$\n]+?)(?<!\s)\$(?!\w))"),
        QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype last = 0;
    auto matches = math.globalMatch(line);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += line.mid(last, match.capturedStart() - last);
        QString latex;
        for (int group = 1; group <= 4 && latex.isNull(); ++group)
            if (match.capturedStart(group) >= 0)
                latex = match.captured(group);
        // Display math stands as a sentence of its own.
        const bool display = match.capturedStart(1) >= 0 || match.capturedStart(2) >= 0;
        out += u' ' + SpokenText::mathWords(latex) + (display ? QStringLiteral(". ") : QStringLiteral(" "));
        last = match.capturedEnd();
    }
    out += line.mid(last);
    return out;
}

// Markdown markup of one line dropped: emphasis, inline code ticks, links and pictures,
// escapes of markup characters.
QString dropInlineMarkup(QString text)
{
    static const QRegularExpression picture(QStringLiteral(R"(!\[([^\]]*)\]\([^)]*\))"));
    static const QRegularExpression link(QStringLiteral(R"(\[([^\]]*)\]\([^)]*\))"));
    static const QRegularExpression strong(QStringLiteral(R"((\*\*|__)(.+?)\1)"));
    static const QRegularExpression emphasis(
        QStringLiteral(R"((?<![\w*])([*_])(?!\s)(.+?)(?<!\s)\1(?![\w*]))"));
    static const QRegularExpression strike(QStringLiteral(R"(~~(.+?)~~)"));
    static const QRegularExpression code(QStringLiteral(R"(`+([^`]*)`+)"));
    static const QRegularExpression tags(QStringLiteral(R"(</?[A-Za-z][^>]*>)"));
    static const QRegularExpression escaped(QStringLiteral(R"(\\([\\`*_{}\[\]()#+\-.!|]))"));
    text.replace(picture, QStringLiteral("\\1"));
    text.replace(link, QStringLiteral("\\1"));
    text.replace(code, QStringLiteral("\\1"));
    text.replace(strong, QStringLiteral("\\2"));
    text.replace(emphasis, QStringLiteral("\\2"));
    text.replace(strike, QStringLiteral("\\1"));
    text.replace(tags, QString());
    text.replace(escaped, QStringLiteral("\\1"));
    return text;
}

bool endsInPunctuation(const QString &text)
{
    return !text.isEmpty() && QStringLiteral(".!?:;,").contains(text.back());
}

} // namespace

QString SpokenText::mathWords(const QString &latex)
{
    return MathReader(latex).read();
}

QString SpokenText::of(const QString &markdown)
{
    static const QRegularExpression fence(QStringLiteral(R"(^\s*(```|~~~))"));
    static const QRegularExpression heading(QStringLiteral(R"(^\s{0,3}#{1,6}\s+)"));
    static const QRegularExpression closingHashes(QStringLiteral(R"(\s+#+\s*$)"));
    static const QRegularExpression bullet(QStringLiteral(R"(^\s*[-*+]\s+)"));
    static const QRegularExpression numbered(QStringLiteral(R"(^\s*(\d+)[.)]\s+)"));
    static const QRegularExpression quote(QStringLiteral(R"(^\s*(>\s?)+)"));
    static const QRegularExpression rule(QStringLiteral(R"(^\s*([-*_])(\s*\1){2,}\s*$)"));
    static const QRegularExpression tableDivider(
        QStringLiteral(R"(^\s*\|?\s*:?-{2,}:?\s*(\|\s*:?-{2,}:?\s*)*\|?\s*$)"));

    // Display math may run over several lines: read it first, as one piece.
    QString text = markdown;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    QStringList sentences;
    QString paragraph;
    auto endParagraph = [&] {
        const QString spoken = MathReader::tidy(paragraph);
        if (!spoken.isEmpty())
            sentences << (endsInPunctuation(spoken) ? spoken : spoken + u'.');
        paragraph.clear();
    };

    const QStringList lines = text.split(u'\n');
    bool inCode = false;
    QString openFence;
    QString pendingMath; // lines of a $$ block not closed yet
    bool inMath = false;
    for (const QString &rawLine : lines) {
        const QRegularExpressionMatch fenceMatch = fence.match(rawLine);
        if (inCode) {
            if (fenceMatch.hasMatch() && fenceMatch.captured(1) == openFence)
                inCode = false;
            continue;
        }
        if (inMath) {
            pendingMath += u' ' + rawLine;
            if (rawLine.contains(QStringLiteral("$$")) || rawLine.contains(QStringLiteral("\\]"))) {
                inMath = false;
                paragraph += u' ' + speakMath(pendingMath);
                pendingMath.clear();
            }
            continue;
        }
        if (fenceMatch.hasMatch()) {
            endParagraph();
            sentences << codeBlockNotice;
            inCode = true;
            openFence = fenceMatch.captured(1);
            continue;
        }
        QString line = rawLine;
        // A $$ or \[ opened and not closed on this line: gather until it closes.
        const qsizetype opens = line.count(QStringLiteral("$$"));
        if (opens % 2 == 1
            || (line.contains(QStringLiteral("\\[")) && !line.contains(QStringLiteral("\\]")))) {
            inMath = true;
            pendingMath = line;
            continue;
        }
        if (line.trimmed().isEmpty() || rule.match(line).hasMatch() || tableDivider.match(line).hasMatch()) {
            endParagraph();
            continue;
        }
        bool ownSentence = false;
        if (heading.match(line).hasMatch()) {
            line.remove(heading);
            line.remove(closingHashes);
            ownSentence = true;
        } else if (bullet.match(line).hasMatch()) {
            line.remove(bullet);
            ownSentence = true;
        } else if (const QRegularExpressionMatch number = numbered.match(line); number.hasMatch()) {
            line = number.captured(1) + QStringLiteral(". ") + line.mid(number.capturedEnd());
            ownSentence = true;
        }
        line.remove(quote);
        if (line.trimmed().startsWith(u'|')) { // a table row: its cells one after another
            QStringList cells = line.split(u'|', Qt::SkipEmptyParts);
            for (QString &cell : cells)
                cell = cell.trimmed();
            cells.removeAll(QString());
            line = cells.join(QStringLiteral(", "));
            ownSentence = true;
        }
        line = dropInlineMarkup(speakMath(line));
        if (ownSentence) {
            endParagraph();
            paragraph = line;
            endParagraph();
        } else {
            paragraph += u' ' + line;
        }
    }
    if (inMath)
        paragraph += u' ' + speakMath(pendingMath + QStringLiteral("$$"));
    endParagraph();
    return sentences.join(u' ');
}
