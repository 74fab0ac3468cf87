/*
 * Turns a Markdown answer into one string for speech, line by line. Fenced code is replaced by a
 * notice, and $$ or \[ blocks that span lines are gathered and read as words. Headings, list items
 * and table rows become sentences of their own, while other lines join a running paragraph. Each
 * sentence goes through SpokenTextMath::tidy and gets a final stop if it ends without punctuation.
 * The answer is first shortened as it is on screen, and the shortening note ends the speech.
 */
#include "SpokenText.h"
#include "SpokenTextMath.h"
#include "TutorMarkdown.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

const QString codeBlockNotice = QStringLiteral("Code block omitted.");

// Markdown markup of one line dropped: emphasis, inline code ticks, links and pictures,
// escapes of markup characters. A span of markup is at most a few hundred characters, so
// that a line full of unclosed markers is read in linear time.
QString dropInlineMarkup(QString text)
{
    static const QRegularExpression picture(QStringLiteral(R"(!\[([^\]]{0,500})\]\([^)]{0,2000}\))"));
    static const QRegularExpression link(QStringLiteral(R"(\[([^\]]{0,500})\]\([^)]{0,2000}\))"));
    static const QRegularExpression strong(QStringLiteral(R"((\*\*|__)(.{1,500}?)\1)"));
    static const QRegularExpression emphasis(
        QStringLiteral(R"((?<![\w*])([*_])(?!\s)(.{1,500}?)(?<!\s)\1(?![\w*]))"));
    static const QRegularExpression strike(QStringLiteral(R"(~~(.{1,500}?)~~)"));
    static const QRegularExpression code(QStringLiteral(R"(`+([^`]*)`+)"));
    static const QRegularExpression tags(QStringLiteral(R"(</?[A-Za-z][^>]{0,500}>)"));
    static const QRegularExpression escaped(QStringLiteral(R"(\\([\\`*_{}\[\]()#+\-.!|]))"));
    // Pictures go before links; otherwise the link pattern would take their bracketed part and
    // leave the '!' behind.
    text.replace(picture, QStringLiteral("\\1"));
    text.replace(link, QStringLiteral("\\1"));
    text.replace(code, QStringLiteral("\\1"));
    // Strong goes before emphasis, because the emphasis pattern would match **a** and leave *a*.
    text.replace(strong, QStringLiteral("\\2"));
    text.replace(emphasis, QStringLiteral("\\2"));
    text.replace(strike, QStringLiteral("\\1"));
    text.replace(tags, QString());
    // Escapes are undone last, so the characters they free are not read as markup by any pattern
    // above.
    text.replace(escaped, QStringLiteral("\\1"));
    return text;
}

bool endsInPunctuation(const QString &text)
{
    // Empty text counts as unpunctuated; endParagraph() drops empty text before asking.
    return !text.isEmpty() && QStringLiteral(".!?:;,").contains(text.back());
}

} // namespace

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

    // An answer is read as far as it is shown.
    const TutorMarkdown::Shortened answer = TutorMarkdown::shortened(markdown);
    QString text = answer.text;
    // CRLF is folded so that split lines carry no carriage return.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    QStringList sentences;
    QString paragraph;
    auto endParagraph = [&] {
        const QString spoken = SpokenTextMath::tidy(paragraph);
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
        // Inside code, only a fence of the same kind closes it, so ``` does not end a ~~~ block.
        if (inCode) {
            if (fenceMatch.hasMatch() && fenceMatch.captured(1) == openFence)
                inCode = false;
            continue;
        }
        if (inMath) {
            pendingMath += u' ' + rawLine;
            // Any line containing $$ or \] closes the gathered block, which is then read as one
            // math span.
            if (rawLine.contains(QStringLiteral("$$")) || rawLine.contains(QStringLiteral("\\]"))) {
                inMath = false;
                paragraph += u' ' + SpokenTextMath::speakMath(pendingMath);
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
        // An odd count of $$ means one is left open. For example, "$$x" opens a block, while
        // "$$x$$" is read in place.
        if (opens % 2 == 1
            || (line.contains(QStringLiteral("\\[")) && !line.contains(QStringLiteral("\\]")))) {
            inMath = true;
            pendingMath = line;
            continue;
        }
        // Blank lines, rules and table dividers end the paragraph and add nothing spoken.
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
            // The number is kept and spoken: "3) Add" becomes "3. Add".
            line = number.captured(1) + QStringLiteral(". ") + line.mid(number.capturedEnd());
            ownSentence = true;
        }
        line.remove(quote);
        // For a table row, cells are trimmed, empty ones are dropped, and the rest are joined with
        // commas, so "| a | b |" gives "a, b".
        if (line.trimmed().startsWith(u'|')) { // a table row: its cells one after another
            QStringList cells = line.split(u'|', Qt::SkipEmptyParts);
            for (QString &cell : cells)
                cell = cell.trimmed();
            cells.removeAll(QString());
            line = cells.join(QStringLiteral(", "));
            ownSentence = true;
        }
        // Math is read first, so the markup patterns meet its words rather than its TeX.
        line = dropInlineMarkup(SpokenTextMath::speakMath(line));
        // The paragraph so far is ended first, so this line stands alone between two stops.
        if (ownSentence) {
            endParagraph();
            paragraph = line;
            endParagraph();
        } else {
            paragraph += u' ' + line;
        }
    }
    // A $$ block still open at the end gets a closing $$, so it is still read as math.
    if (inMath)
        paragraph += u' ' + SpokenTextMath::speakMath(pendingMath + QStringLiteral("$$"));
    endParagraph();
    // A shortened answer ends with the same note the screen shows.
    if (answer.cut)
        sentences << TutorMarkdown::shortenedNote();
    return sentences.join(u' ');
}
