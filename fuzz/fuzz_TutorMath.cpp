// The math spans of a tutor's answer and the picture names of formulas.
// extractMath: putting each span back between its dollars and extracting again gives the
// same text and spans. parseImageName: any name reads as nothing or as a formula whose
// own name reads back the same; a formula's name always reads back to that formula.
#include "FuzzInput.h"
#include "Student/Tutor/TutorMarkdown.h"

#include <cmath>

namespace {

using TutorMarkdown::Math;

// A placeholder token that the text does not contain.
QString tokenFor(const QString &text)
{
    QString token = QStringLiteral("zq");
    while (text.contains(token, Qt::CaseInsensitive))
        token += u'q';
    return token + u'n';
}

QString restored(QString prepared, const QString &token, const QList<Math> &math)
{
    // Display math is trimmed when read, so blanks inside its dollars change nothing, and they
    // keep a formula that starts or ends with a dollar from touching its delimiters.
    for (qsizetype i = 0; i < math.size(); ++i) {
        const QString span = math.at(i).display
            ? QStringLiteral("$$ ") + math.at(i).tex + QStringLiteral(" $$")
            : u'$' + math.at(i).tex + u'$';
        prepared.replace(token + QString::number(i) + u'e', span);
    }
    return prepared;
}

void checkExtraction(const QString &text)
{
    const QString token = tokenFor(text);
    QList<Math> math;
    const QString prepared = TutorMarkdown::extractMath(text, token, math);
    QList<Math> again;
    const QString preparedAgain = TutorMarkdown::extractMath(restored(prepared, token, math), token, again);
    FuzzInput::require(
        preparedAgain == prepared, "extraction text round trip", prepared + u'\n' + preparedAgain);
    FuzzInput::require(again.size() == math.size(), "extraction count round trip");
    for (qsizetype i = 0; i < math.size(); ++i)
        FuzzInput::require(again.at(i).tex == math.at(i).tex && again.at(i).display == math.at(i).display,
            "extraction span round trip", math.at(i).tex + u'\n' + again.at(i).tex);
}

bool sameImage(const TutorMarkdown::MathImage &a, const TutorMarkdown::MathImage &b)
{
    return a.math.tex == b.math.tex && a.math.display == b.math.display && a.height == b.height
        && std::abs(a.top - b.top) < 0.006;
}

void checkImageName(const QString &text)
{
    if (const auto image = TutorMarkdown::parseImageName(text)) {
        FuzzInput::require(image->height > 0 && std::isfinite(image->top), "parsed picture size", text);
        if (std::abs(image->top) < 1e9) {
            TutorMarkdown::Placement place;
            place.height = image->height;
            place.top = image->top;
            const auto back = TutorMarkdown::parseImageName(TutorMarkdown::imageName(image->math, place));
            FuzzInput::require(back && sameImage(*back, *image), "picture name round trip", text);
        }
    }
    // The input as a formula's TeX: its name reads back to it.
    TutorMarkdown::MathImage image;
    image.math = { text, !text.isEmpty() && text.size() % 2 == 0 };
    image.height = 1 + int(text.size() % 4096);
    image.top = text.size() % 100 / 4.0;
    TutorMarkdown::Placement place;
    place.height = image.height;
    place.top = image.top;
    const QString name = TutorMarkdown::imageName(image.math, place);
    const auto back = TutorMarkdown::parseImageName(name);
    FuzzInput::require(back && sameImage(*back, image), "formula name round trip", name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = FuzzInput::text(data, size);
    checkExtraction(text);
    checkImageName(text);
    return 0;
}
