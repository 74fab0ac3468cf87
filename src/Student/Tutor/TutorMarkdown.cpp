/*
 * Renders a chat answer to rich text in three steps. shortened cuts it to maxAnswerLength.
 * extractMath swaps every TeX span for a placeholder built from a token that freshToken made sure
 * the text lacks. markdownHtml then turns the rest into HTML and swaps each placeholder back for a
 * formula picture or its TeX. sourceOf goes the other way for a copied selection, turning formula
 * pictures back into dollar-delimited TeX.
 */
#include "TutorMarkdown.h"

#include "TutorMarkdownHtml.h"

#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace TutorMarkdown {
namespace {

// A token that the message does not contain, made of letters and digits only so that the
// Markdown step passes it through untouched. Being random, it cannot be typed in advance.
QString freshToken(const QString &text)
{
    // "kmath", four random numbers in base 36, and "n"; drawn again while the text holds it in any
    // letter case, so no text of the message can look like a placeholder.
    for (;;) {
        QString token = QStringLiteral("kmath");
        for (int i = 0; i < 4; ++i)
            token += QString::number(QRandomGenerator::global()->generate(), 36);
        token += u'n';
        if (!text.contains(token, Qt::CaseInsensitive))
            return token;
    }
}

int runLength(const QString &text, int from, QChar c)
{
    int end = from;
    while (end < text.size() && text.at(end) == c)
        ++end;
    return end - from;
}

// The closing run of exactly `length` backticks after `from`, or -1.
int closingTicks(const QString &text, int from, int length)
{
    int at = from;
    while (at < text.size()) {
        if (text.at(at) == u'`') {
            const int run = runLength(text, at, u'`');
            if (run == length)
                return at;
            // A run of another length is skipped whole, so when looking for a close of length 2
            // the ticks of "```" are not taken as one.
            at += run;
        } else {
            ++at;
        }
    }
    return -1;
}

} // namespace

QString shortenedNote()
{
    return QCoreApplication::translate("TutorMarkdown", "(answer shortened)");
}

Shortened shortened(const QString &markdown)
{
    if (markdown.size() <= maxAnswerLength)
        return { markdown, false };
    qsizetype length = maxAnswerLength;
    // If the last kept unit, at index 65535, is the first half of a surrogate pair, the cut moves
    // back one so no half pair remains.
    if (markdown.at(length - 1).isHighSurrogate()) // not half a character
        --length;
    return { markdown.left(length), true };
}

QString extractMath(const QString &markdown, const QString &token, QList<Math> &math)
{
    QString out;
    out.reserve(markdown.size());
    const qsizetype n = markdown.size();
    qsizetype i = 0;
    auto placeholder = [&](const QString &tex, bool display) {
        // Indices follow the order of appearance: the first span becomes token + "0e", the second
        // token + "1e".
        out += token + QString::number(math.size()) + u'e';
        math.append({ tex, display });
    };
    while (i < n) {
        const QChar c = markdown.at(i);
        // An escaped character is copied with its backslash, so \$ never opens math; a backslash
        // at the very end falls through and is copied alone.
        if (c == u'\\' && i + 1 < n) {
            out += markdown.mid(i, 2);
            i += 2;
            continue;
        }
        // A code span is copied verbatim up to the run of equal length that closes it; with no
        // close only the opening ticks are copied and scanning goes on after them.
        if (c == u'`') {
            const int run = runLength(markdown, int(i), u'`');
            const int close = closingTicks(markdown, int(i + run), run);
            const qsizetype end = close < 0 ? i + run : close + run;
            out += markdown.mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'$' && i + 1 < n && markdown.at(i + 1) == u'$') {
            const qsizetype close = markdown.indexOf(QStringLiteral("$$"), i + 2);
            // Display math needs a later $$ with non-blank TeX between; otherwise, as in "$$$$" or
            // an unclosed $$, the two dollars stay text.
            if (close > i + 2 && !markdown.mid(i + 2, close - i - 2).trimmed().isEmpty()) {
                placeholder(markdown.mid(i + 2, close - i - 2).trimmed(), true);
                i = close + 2;
                continue;
            }
            out += QStringLiteral("$$");
            i += 2;
            continue;
        }
        if (c == u'$' && i + 1 < n && !markdown.at(i + 1).isSpace()) {
            // Inline math: no blank right inside the dollars, no digit right after the closing
            // one, and within one paragraph ("costs $5 and $6" stays text).
            qsizetype close = i + 1;
            bool found = false;
            while (close < n) {
                const QChar d = markdown.at(close);
                if (d == u'\\') {
                    close += 2;
                    continue;
                }
                if (d == u'\n' && close + 1 < n && markdown.at(close + 1) == u'\n')
                    break;
                if (d == u'$') {
                    const bool blankBefore = markdown.at(close - 1).isSpace();
                    const bool digitAfter = close + 1 < n && markdown.at(close + 1).isDigit();
                    // In "costs $5 and $6" the dollar before 6 follows a blank, so found stays
                    // false and the first dollar is copied as text.
                    found = !blankBefore && !digitAfter && close > i + 1;
                    break;
                }
                ++close;
            }
            if (found) {
                placeholder(markdown.mid(i + 1, close - i - 1), false);
                i = close + 1;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QString toHtml(const QString &markdown, const MathLookup &lookup, bool *waiting, double pixelRatio)
{
    // Reset first, so only formulas of this call can set it.
    if (waiting)
        *waiting = false;
    const Shortened answer = shortened(markdown);
    HtmlMath math;
    math.token = freshToken(answer.text);
    QList<Math> spans;
    const QString prepared = extractMath(answer.text, math.token, spans);
    // spans lives on this stack frame; the pointer is used only inside markdownHtml below.
    math.math = &spans;
    math.lookup = lookup;
    math.waiting = waiting;
    // With no given ratio the app's screen ratio is used, and 1 when no QGuiApplication exists.
    math.pixelRatio = pixelRatio > 0 ? pixelRatio : qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    QString html
        = QStringLiteral("<html><body style=\"font-family:'PT Sans'; font-size:16px; color:#202124;\">")
        + markdownHtml(prepared, math);
    if (answer.cut)
        html += QStringLiteral("<p><i>%1</i></p>").arg(shortenedNote().toHtmlEscaped());
    return html + QStringLiteral("</body></html>");
}

QString sourceOf(const QTextDocument &document, int start, int end)
{
    if (start > end)
        std::swap(start, end);
    QString text;
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        // Each block after the first one touched starts on a new line.
        if (block.position() > start)
            text += u'\n';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Fragments are clipped to the selection, so a partly selected run gives only its
            // selected characters.
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to)
                continue;
            const QTextCharFormat format = fragment.charFormat();
            if (!format.isImageFormat()) {
                text += fragment.text().mid(from - fragment.position(), to - from);
                continue;
            }
            // Pictures other than formulas (none are shown today) add nothing.
            if (const std::optional<MathImage> image = parseImageName(format.toImageFormat().name())) {
                const QString dollars = image->math.display ? QStringLiteral("$$") : QStringLiteral("$");
                // A picture takes one character position, so each covered position adds its TeX
                // once, wrapped in $ or $$ by its display flag.
                for (int i = from; i < to; ++i)
                    text += dollars + image->math.tex + dollars;
            }
        }
    }
    // The text document stores line breaks and non-breaking spaces as special characters; they
    // become a newline and a plain space on the clipboard.
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::Nbsp, u' ');
    return text;
}

} // namespace TutorMarkdown
