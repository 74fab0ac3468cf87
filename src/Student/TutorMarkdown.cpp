/*
 * Converts a chat message written in Markdown with TeX math into Qt rich-text HTML. toHtml picks a
 * random token absent from the message, and extractMath swaps every math span for token+index+"e"
 * so the Markdown parser never touches its backslashes or underscores. QTextDocument then parses
 * the result as GitHub Markdown with raw HTML off. Next, dropForeignImages turns each picture into
 * its address as text, style adds heading sizes, paragraph spacing and grey code backgrounds, and
 * insertMath writes the TeX back in code format before the document is exported. The Math list is
 * the only state passed between the extraction and reinsertion steps.
 */
#include "TutorMarkdown.h"

#include <QFont>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

namespace TutorMarkdown {
namespace {

const QColor tutorBlue(0x1A, 0x73, 0xE8);
const QColor codeGrey(0xF5, 0xF5, 0xF5);

// A token that the message does not contain, made of letters and digits only so that the
// Markdown step passes it through untouched. Being random, it cannot be typed in advance.
QString freshToken(const QString &text)
{
    // Builds "kmath", then four random 32-bit numbers in base 36, then "n". It retries until the
    // message does not contain the result, ignoring case.
    for (;;) {
        QString token = QStringLiteral("kmath");
        for (int i = 0; i < 4; ++i)
            token += QString::number(QRandomGenerator::global()->generate(), 36);
        token += u'n';
        if (!text.contains(token, Qt::CaseInsensitive))
            return token;
    }
}

// Counts the consecutive copies of c starting at from; 0 when from is at the end or holds another
// character.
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
    // Runs of another length are skipped whole, so a run of two never closes a one-tick span. In
    // "`a``b`" opened at index 0, the "``" is skipped and the final tick, at index 5, is returned.
    int at = from;
    while (at < text.size()) {
        if (text.at(at) == u'`') {
            const int run = runLength(text, at, u'`');
            if (run == length)
                return at;
            at += run;
        } else {
            ++at;
        }
    }
    return -1;
}

QTextCharFormat codeFormat()
{
    QTextCharFormat format;
    format.setFontFixedPitch(true);
    format.setFontFamilies({ QStringLiteral("monospace") });
    format.setBackground(codeGrey);
    return format;
}

// Pictures named by the message are never fetched: each becomes its address as plain text.
void dropForeignImages(QTextDocument &document)
{
    // Positions are collected first and replaced from the last one back, so each replacement
    // leaves earlier positions valid. Adjacent images with the same format share one fragment,
    // hence one entry per character.
    QList<QPair<int, QString>> images; // position, name
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.isValid() && fragment.charFormat().isImageFormat())
                for (int i = 0; i < fragment.length(); ++i)
                    images.append({ fragment.position() + i, fragment.charFormat().toImageFormat().name() });
        }
    for (auto it = images.crbegin(); it != images.crend(); ++it) {
        QTextCursor cursor(&document);
        cursor.setPosition(it->first);
        cursor.setPosition(it->first + 1, QTextCursor::KeepAnchor);
        QTextCharFormat plain;
        // The empty format makes the inserted text ordinary text rather than another image.
        cursor.insertText(QStringLiteral("[image: ") + it->second + u']', plain);
    }
}

void style(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        const int level = block.blockFormat().headingLevel();
        // Levels 1 to 3 get a 20, 18 or 16 pixel bold font. The zero size adjustment cancels the
        // parser's own heading scaling, and deeper levels are left as parsed.
        if (level >= 1 && level <= 3) {
            QTextCharFormat heading;
            heading.setForeground(tutorBlue);
            heading.setFontWeight(QFont::Bold);
            heading.setProperty(QTextFormat::FontPixelSize, 22 - 2 * level);
            heading.setProperty(QTextFormat::FontSizeAdjustment, 0);
            cursor.mergeCharFormat(heading);
        }
        // Paragraphs apart, list items together.
        if (!block.textList() && block.next().isValid()) {
            QTextBlockFormat spaced;
            spaced.setBottomMargin(8);
            cursor.mergeBlockFormat(spaced);
        }
        // A code block gets the grey background as a whole and skips the per-span pass below.
        if (block.blockFormat().nonBreakableLines()
            || block.blockFormat().hasProperty(QTextFormat::BlockCodeFence)) {
            QTextBlockFormat code;
            code.setBackground(codeGrey);
            cursor.mergeBlockFormat(code);
            continue;
        }
        // Inline code spans get the grey background.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().fontFixedPitch())
                continue;
            QTextCursor span(&document);
            span.setPosition(fragment.position());
            span.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            QTextCharFormat grey;
            grey.setBackground(codeGrey);
            span.mergeCharFormat(grey);
        }
    }
}

// Puts each math span back in place of its token. Until formulas are drawn, the TeX is
// shown as code, so a selection copies the TeX itself.
void insertMath(QTextDocument &document, const QString &token, const QList<Math> &math)
{
    for (qsizetype i = math.size() - 1; i >= 0; --i) {
        const QString placeholder = token + QString::number(i) + u'e';
        // Each placeholder is searched case-sensitively from the start. The trailing "e" keeps
        // index 1's "…1e" from matching inside "…12e", and a placeholder not found as text is
        // skipped.
        QTextCursor found = document.find(placeholder, 0, QTextDocument::FindCaseSensitively);
        if (found.isNull())
            continue;
        const QTextBlock block = found.block();
        // The placeholder's own format (bold, heading) is kept, with the code format merged over
        // it.
        QTextCharFormat format = found.charFormat();
        format.merge(codeFormat());
        found.insertText(math.at(i).tex, format);
        // Display math is centred only when its block holds nothing else. "$$x^2$$" alone on a
        // line leaves the block text "x^2", equal to the TeX, so it is centred.
        if (math.at(i).display && block.text().trimmed() == math.at(i).tex.trimmed()) {
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            QTextCursor(block).mergeBlockFormat(centred);
        }
    }
}

} // namespace

QString extractMath(const QString &markdown, const QString &token, QList<Math> &math)
{
    QString out;
    out.reserve(markdown.size());
    const qsizetype n = markdown.size();
    qsizetype i = 0;
    // The index is math.size() before the append, so indices follow any spans the list already
    // holds.
    auto placeholder = [&](const QString &tex, bool display) {
        out += token + QString::number(math.size()) + u'e';
        math.append({ tex, display });
    };
    while (i < n) {
        const QChar c = markdown.at(i);
        // A backslash and the character after it are copied as a pair, so "\$" never opens math. A
        // lone trailing backslash falls through to the plain copy.
        if (c == u'\\' && i + 1 < n) {
            out += markdown.mid(i, 2);
            i += 2;
            continue;
        }
        // A code span is copied verbatim through its matching closing run. With no closing run,
        // only the opening ticks are copied and scanning resumes after them.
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
            // Display math needs non-blank content. "$$$$", "$$ $$" and an unclosed "$$" are each
            // copied as a literal "$$", and scanning continues after it.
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
                // An escaped character inside inline math is stepped over, so "\$" does not close
                // it.
                if (d == u'\\') {
                    close += 2;
                    continue;
                }
                // A blank line (two newlines) ends the search, keeping inline math within one
                // paragraph.
                if (d == u'\n' && close + 1 < n && markdown.at(close + 1) == u'\n')
                    break;
                if (d == u'$') {
                    const bool blankBefore = markdown.at(close - 1).isSpace();
                    const bool digitAfter = close + 1 < n && markdown.at(close + 1).isDigit();
                    // Only the first dollar met decides. In "costs $5 and $6", the dollar before 6
                    // has a blank before it, so nothing is found and the first dollar is copied as
                    // text.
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

QString toHtml(const QString &markdown)
{
    // The token is drawn against the original message, before any placeholders exist.
    const QString token = freshToken(markdown);
    QList<Math> math;
    const QString prepared = extractMath(markdown, token, math);

    QTextDocument document;
    QFont font(QStringLiteral("PT Sans"));
    font.setPixelSize(16);
    document.setDefaultFont(font);
    // MarkdownNoHTML makes raw HTML in the message appear as text.
    document.setMarkdown(prepared,
        QTextDocument::MarkdownFeatures(
            QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
    // Images go before styling, and the math goes back last. Its TeX is never parsed as Markdown,
    // and it gets its code format directly from insertMath.
    dropForeignImages(document);
    style(document);
    insertMath(document, token, math);
    return document.toHtml();
}

} // namespace TutorMarkdown
