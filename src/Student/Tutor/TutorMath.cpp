#include "TutorMath.h"

#include "MathRenderer.h"
#include "TutorMarkdown.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QQuickTextDocument>

#include <cmath>

namespace {

// Draws "image://math/..." pictures: the formula named in the address, padded as the
// address says, at the screen's pixel density. Any other address draws nothing.
class MathImageProvider : public QQuickImageProvider {
public:
    MathImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) { }

    QImage requestImage(const QString &id, QSize *size, const QSize &) override
    {
        const auto image = TutorMarkdown::parseImageName(QStringLiteral("image://math/") + id);
        if (!image)
            return {};
        // The formula is normally drawn already (the bubble names it once it is); the loader
        // thread never waits long behind other formulas.
        const MathRenderer::Formula formula = MathRenderer::instance()->renderNow(
            image->math.tex, image->math.display, QDeadlineTimer(std::chrono::seconds(3)));
        if (!formula.ok())
            return {};
        const QImage drawn = QImage::fromData(formula.png, "PNG");
        if (drawn.isNull())
            return {};
        const qreal scale = std::max<qreal>(1, qGuiApp ? qGuiApp->devicePixelRatio() : 1);
        // The height comes from the picture's name: both sides are held to the pixel budget.
        const QSize logical(int(std::ceil(formula.width - 1e-6)), image->height);
        if (double(logical.width()) * logical.height() * scale * scale > MathRenderer::maxPictureArea)
            return {};
        QImage picture(logical * scale, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        {
            QPainter painter(&picture);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.scale(scale, scale);
            painter.drawImage(
                QRectF(0, image->top, drawn.width() / formula.scale, drawn.height() / formula.scale), drawn);
        }
        if (size)
            *size = picture.size();
        return picture;
    }
};

} // namespace

TutorMath *TutorMath::create(QQmlEngine *engine, QJSEngine *)
{
    install(engine);
    return new TutorMath;
}

void TutorMath::install(QQmlEngine *engine)
{
    if (engine && !engine->imageProvider(QStringLiteral("math")))
        engine->addImageProvider(QStringLiteral("math"), new MathImageProvider);
}

QString TutorMath::sourceText(QQuickTextDocument *document, int start, int end) const
{
    if (!document || !document->textDocument())
        return {};
    return TutorMarkdown::sourceOf(*document->textDocument(), start, end);
}

QString TutorMath::copySelection(QQuickTextDocument *document, int start, int end) const
{
    const QString text = sourceText(document, start, end);
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
    return text;
}
