#include "TutorMarkdown.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QHash>
#include <QMutex>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

// Formula pictures: how one sits in its line of text, and the name that carries it.
namespace TutorMarkdown {
namespace {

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

} // namespace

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

} // namespace TutorMarkdown
