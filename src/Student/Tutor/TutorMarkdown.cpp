#include "TutorMarkdown.h"

#include <QFont>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

#include <algorithm>

namespace TutorMarkdown {
namespace {

const QColor tutorBlue(0x1A, 0x73, 0xE8);
const QColor codeGrey(0xF5, 0xF5, 0xF5);

// A token that the message does not contain, made of letters and digits only so that the
// Markdown step passes it through untouched. Being random, it cannot be typed in advance.
QString freshToken(const QString &text)
{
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
        cursor.insertText(QCoreApplication::translate("TutorMarkdown", "[image: %1]").arg(it->second), plain);
    }
}

void style(QTextDocument &document)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        const int level = block.blockFormat().headingLevel();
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

QFont bubbleFont()
{
    QFont font(QStringLiteral("PT Sans"));
    font.setPixelSize(16);
    return font;
}

// One token of the document: where it stands, which formula it names, and whether it is
// all its paragraph holds.
struct Placeholder {
    int position = 0;
    int length = 0;
    qsizetype index = 0;
    bool alone = false;
};

// The tokens of the document in order, found in one pass over its paragraphs.
QList<Placeholder> placeholders(const QTextDocument &document, const QString &token, qsizetype count)
{
    QList<Placeholder> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        for (qsizetype at = text.indexOf(token); at >= 0; at = text.indexOf(token, at + 1)) {
            qsizetype end = at + token.size();
            while (end < text.size() && text.at(end) >= u'0' && text.at(end) <= u'9')
                ++end;
            bool isNumber = false;
            const qsizetype index
                = QStringView(text).mid(at + token.size(), end - at - token.size()).toLongLong(&isNumber);
            if (!isNumber || index >= count || end >= text.size() || text.at(end) != u'e')
                continue;
            const QStringView name = QStringView(text).mid(at, end + 1 - at);
            found.append(
                { block.position() + int(at), int(name.size()), index, QStringView(text).trimmed() == name });
        }
    }
    return found;
}

// Puts each math span back in place of its token: its picture when `lookup` has it, else
// its TeX as code (a selection then copies the TeX itself). Formulas past `maxPictures` in
// one message stay TeX: the engine and its picture cache are not given thousands at once.
void insertMath(QTextDocument &document, const QString &token, const QList<Math> &math,
    const MathLookup &lookup, bool *waiting)
{
    const QList<Placeholder> found = placeholders(document, token, math.size());
    const double pixelRatio = qGuiApp ? qGuiApp->devicePixelRatio() : 1;
    // From the end, so that the positions still to come stay where they were found.
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        const Math &formulaMath = math.at(it->index);
        QTextCursor cursor(&document);
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        QTextCharFormat format = cursor.charFormat();
        const bool drawn = lookup && it->index < maxPictures;
        const std::optional<MathRenderer::Formula> formula
            = drawn ? lookup(formulaMath.tex, formulaMath.display) : std::nullopt;
        if (drawn && !formula && waiting)
            *waiting = true;
        if (formula && formula->ok() && formula->fits(pixelRatio)) {
            const Placement place = placement(*formula, format.font().resolve(document.defaultFont()));
            QTextImageFormat picture;
            picture.setName(imageName(formulaMath, place));
            picture.setWidth(place.width);
            picture.setHeight(place.height);
            picture.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            cursor.insertImage(picture);
        } else {
            format.merge(codeFormat());
            cursor.insertText(formulaMath.tex, format);
        }
        if (formulaMath.display && it->alone) {
            QTextBlockFormat centred;
            centred.setAlignment(Qt::AlignHCenter);
            cursor.mergeBlockFormat(centred);
        }
    }
}

// The note under an answer that was cut.
void addShortenedNote(QTextDocument &document)
{
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    QTextCharFormat note;
    note.setFontItalic(true);
    cursor.insertText(shortenedNote(), note);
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
        out += token + QString::number(math.size()) + u'e';
        math.append({ tex, display });
    };
    while (i < n) {
        const QChar c = markdown.at(i);
        if (c == u'\\' && i + 1 < n) {
            out += markdown.mid(i, 2);
            i += 2;
            continue;
        }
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

QString toHtml(const QString &markdown, const MathLookup &lookup, bool *waiting)
{
    if (waiting)
        *waiting = false;
    const Shortened answer = shortened(markdown);
    const QString token = freshToken(answer.text);
    QList<Math> math;
    const QString prepared = extractMath(answer.text, token, math);

    QTextDocument document;
    document.setDefaultFont(bubbleFont());
    document.setMarkdown(prepared,
        QTextDocument::MarkdownFeatures(
            QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
    // One edit: each change inside it leaves the layout alone, where a change on its own
    // lays out its whole paragraph again, which grows with the square of the formulas.
    QTextCursor edit(&document);
    edit.beginEditBlock();
    dropForeignImages(document);
    style(document);
    insertMath(document, token, math, lookup, waiting);
    if (answer.cut)
        addShortenedNote(document);
    edit.endEditBlock();
    return document.toHtml();
}

QString sourceOf(const QTextDocument &document, int start, int end)
{
    if (start > end)
        std::swap(start, end);
    QString text;
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        if (block.position() > start)
            text += u'\n';
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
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
                for (int i = from; i < to; ++i)
                    text += dollars + image->math.tex + dollars;
            }
        }
    }
    text.replace(QChar::LineSeparator, u'\n');
    text.replace(QChar::Nbsp, u' ');
    return text;
}

} // namespace TutorMarkdown
