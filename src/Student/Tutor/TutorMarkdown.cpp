#include "TutorMarkdown.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>

#include <algorithm>
#include <cmath>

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
        cursor.insertText(QStringLiteral("[image: ") + it->second + u']', plain);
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

// Where Qt's text layout puts the middle of a picture aligned to the middle, in pixels
// above the baseline of a line set in `font`: measured once per font on a tall picture.
double middleAboveBaseline(const QFont &font)
{
    static QMutex mutex;
    static QHash<QString, double> known;
    QMutexLocker lock(&mutex);
    const QString name = font.key();
    const auto found = known.constFind(name);
    if (found != known.cend())
        return *found;
    QTextDocument document;
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("x"));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("measure"));
    picture.setWidth(10);
    picture.setHeight(200);
    picture.setVerticalAlignment(QTextCharFormat::AlignMiddle);
    cursor.insertImage(picture);
    document.documentLayout()->documentSize();
    const QTextLayout *layout = document.begin().layout();
    const double middle = layout && layout->lineCount() > 0 ? layout->lineAt(0).ascent() - 100 : 0;
    known.insert(name, middle);
    return middle;
}

// Puts each math span back in place of its token: its picture when `lookup` has it, else
// its TeX as code (a selection then copies the TeX itself).
void insertMath(QTextDocument &document, const QString &token, const QList<Math> &math,
    const MathLookup &lookup, bool *waiting)
{
    for (qsizetype i = math.size() - 1; i >= 0; --i) {
        const QString placeholder = token + QString::number(i) + u'e';
        QTextCursor found = document.find(placeholder, 0, QTextDocument::FindCaseSensitively);
        if (found.isNull())
            continue;
        const QTextBlock block = found.block();
        QTextCharFormat format = found.charFormat();
        const std::optional<MathRenderer::Formula> formula
            = lookup ? lookup(math.at(i).tex, math.at(i).display) : std::nullopt;
        if (lookup && !formula && waiting)
            *waiting = true;
        if (formula && formula->ok()) {
            const Placement place = placement(*formula, format.font().resolve(document.defaultFont()));
            QTextImageFormat picture;
            picture.setName(imageName(math.at(i), place));
            picture.setWidth(place.width);
            picture.setHeight(place.height);
            picture.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            found.insertImage(picture);
        } else {
            format.merge(codeFormat());
            found.insertText(math.at(i).tex, format);
        }
        const QString shown = block.text().trimmed();
        const bool alone
            = shown == math.at(i).tex.trimmed() || shown == QChar(QChar::ObjectReplacementCharacter);
        if (math.at(i).display && alone) {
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
    const QString token = freshToken(markdown);
    QList<Math> math;
    const QString prepared = extractMath(markdown, token, math);

    QTextDocument document;
    document.setDefaultFont(bubbleFont());
    document.setMarkdown(prepared,
        QTextDocument::MarkdownFeatures(
            QTextDocument::MarkdownDialectGitHub | QTextDocument::MarkdownNoHTML));
    dropForeignImages(document);
    style(document);
    insertMath(document, token, math, lookup, waiting);
    return document.toHtml();
}

Placement placement(const MathRenderer::Formula &formula, const QFont &font)
{
    // A picture of height T aligned to the middle has its bottom T/2 - m below the
    // baseline (m: its middle above the baseline); the formula's baseline is `depth` above
    // its bottom edge. Padding above and below makes the two baselines meet.
    const double middle = middleAboveBaseline(font);
    const double h = formula.height;
    const double d = formula.depth;
    const double total = std::ceil(std::max({ h, 2 * (middle + d), 2 * (h - middle - d) }) - 1e-6);
    const double below = total / 2 - middle - d;
    Placement place;
    place.width = int(std::ceil(formula.width - 1e-6));
    place.height = int(total);
    place.top = total - h - below;
    return place;
}

QString imageName(const Math &math, const Placement &placement)
{
    return QStringLiteral("image://math/%1/%2/%3/%4")
        .arg(math.display ? QStringLiteral("d") : QStringLiteral("i"))
        .arg(placement.height)
        .arg(placement.top, 0, 'f', 2)
        .arg(QString::fromLatin1(
            math.tex.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)));
}

std::optional<MathImage> parseImageName(const QString &name)
{
    static const QString prefix = QStringLiteral("image://math/");
    if (!name.startsWith(prefix))
        return std::nullopt;
    const QStringList parts = QStringView(name).mid(prefix.size()).toString().split(u'/');
    if (parts.size() != 4 || (parts.at(0) != u"i" && parts.at(0) != u"d"))
        return std::nullopt;
    bool heightOk = false;
    bool topOk = false;
    MathImage image;
    image.height = parts.at(1).toInt(&heightOk);
    image.top = parts.at(2).toDouble(&topOk);
    const auto tex = QByteArray::fromBase64Encoding(
        parts.at(3).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (!heightOk || !topOk || !tex || image.height <= 0 || image.height > 4096)
        return std::nullopt;
    image.math = { QString::fromUtf8(*tex), parts.at(0) == u"d" };
    return image;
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
