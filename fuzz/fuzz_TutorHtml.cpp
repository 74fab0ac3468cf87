// The rich text of a tutor's answer. Whatever the answer holds, the only pictures in it are
// the app's own formula pictures ("image://math/..."): a picture the answer names is never
// loaded.
#include "FuzzInput.h"
#include "Student/Tutor/TutorMarkdown.h"

#include <QRegularExpression>

namespace {

std::optional<MathRenderer::Formula> anyFormula(const QString &tex, bool)
{
    // Some formulas drawn, some not yet: both paths of the rich text.
    if (tex.size() % 3 == 0)
        return std::nullopt;
    MathRenderer::Formula formula;
    formula.width = 10 + tex.size() % 50;
    formula.height = 12;
    formula.depth = 3;
    return formula;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzInput::startGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString html = TutorMarkdown::toHtml(FuzzInput::text(data, size), anyFormula);
    static const QRegularExpression picture(QStringLiteral(R"re(<img[^>]*\bsrc="([^"]*)")re"));
    for (const QRegularExpressionMatch &match : picture.globalMatch(html)) {
        const QString name = match.captured(1);
        FuzzInput::require(TutorMarkdown::parseImageName(name).has_value(), "only formula pictures", name);
    }
    FuzzInput::require(
        !html.contains(QStringLiteral("url("), Qt::CaseInsensitive), "no picture by style", html);
    return 0;
}
