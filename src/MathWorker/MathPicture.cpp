#include "MathPicture.h"

#include <QRegularExpression>

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <memory>

namespace {

// The outer element's opening tag: its attributes come before its first child.
QString openingTag(const QByteArray &svg)
{
    return QString::fromUtf8(svg.left(svg.indexOf('>') + 1));
}

// A length in ex of the outer element, in pixels, or 0. `pattern` captures the number.
double exLength(const QString &opening, const QString &pattern)
{
    const QRegularExpressionMatch match = QRegularExpression(pattern).match(opening);
    return match.hasMatch() ? match.captured(1).toDouble() * MathPicture::pixelsPerEx : 0;
}

// MathJax sizes its outer element in ex, and a formula with equation tags as wide as its
// container (width="100%", no viewBox, at least its min-width): the outer element is given
// its size in pixels here, with one unit a pixel as MathJax draws it, so that librsvg need
// not guess a font for the ex nor a container for the 100%.
QByteArray inPixels(const QByteArray &svg, double width, double height)
{
    QString opening = openingTag(svg);
    static const QRegularExpression size(QStringLiteral("\\s(width|height)=\"[^\"]*\""));
    opening.remove(size);
    QString attributes = QStringLiteral(" width=\"%1\" height=\"%2\"").arg(width).arg(height);
    if (!opening.contains(QStringLiteral(" viewBox=")))
        attributes += QStringLiteral(" viewBox=\"0 0 %1 %2\"").arg(width).arg(height);
    opening.insert(4, attributes);
    return opening.toUtf8() + svg.mid(svg.indexOf('>') + 1);
}

cairo_status_t appendTo(void *closure, const unsigned char *data, unsigned int length)
{
    static_cast<QByteArray *>(closure)->append(reinterpret_cast<const char *>(data), qsizetype(length));
    return CAIRO_STATUS_SUCCESS;
}

struct GObjectFree {
    void operator()(RsvgHandle *handle) const { g_object_unref(handle); }
};
struct SurfaceFree {
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};
struct CairoFree {
    void operator()(cairo_t *cairo) const { cairo_destroy(cairo); }
};

} // namespace

MathPicture MathPicture::draw(const QByteArray &svg, double scale, const QByteArray &textColour)
{
    MathPicture picture;
    const QString opening = openingTag(svg);
    picture.width = exLength(opening, QStringLiteral("\\swidth=\"([0-9.]+)ex\""));
    if (picture.width <= 0)
        picture.width = exLength(opening, QStringLiteral("min-width:\\s*([0-9.]+)ex"));
    picture.height = exLength(opening, QStringLiteral("\\sheight=\"([0-9.]+)ex\""));
    picture.depth = -exLength(opening, QStringLiteral("vertical-align:\\s*(-?[0-9.]+)ex"));
    if (picture.width <= 0 || picture.height <= 0) {
        picture.error = QStringLiteral("the formula has no size");
        return picture;
    }
    const int pixelsWide = int(std::ceil(picture.width * scale - 1e-6));
    const int pixelsHigh = int(std::ceil(picture.height * scale - 1e-6));
    if (double(pixelsWide) * pixelsHigh > maxArea) {
        picture.error = QStringLiteral("the formula is too large to draw");
        return picture;
    }
    const QByteArray coloured
        = inPixels(svg, picture.width, picture.height).replace("currentColor", textColour);
    GError *error = nullptr;
    const std::unique_ptr<RsvgHandle, GObjectFree> handle(rsvg_handle_new_from_data(
        reinterpret_cast<const guint8 *>(coloured.constData()), gsize(coloured.size()), &error));
    if (!handle) {
        picture.error
            = QStringLiteral("the formula's picture does not read: ") + QString::fromUtf8(error->message);
        g_error_free(error);
        return picture;
    }
    const std::unique_ptr<cairo_surface_t, SurfaceFree> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelsWide, pixelsHigh));
    const std::unique_ptr<cairo_t, CairoFree> cairo(cairo_create(surface.get()));
    const RsvgRectangle viewport { 0, 0, picture.width * scale, picture.height * scale };
    if (!rsvg_handle_render_document(handle.get(), cairo.get(), &viewport, &error)) {
        picture.error
            = QStringLiteral("the formula's picture did not draw: ") + QString::fromUtf8(error->message);
        g_error_free(error);
        return picture;
    }
    cairo_surface_flush(surface.get());
    if (cairo_surface_write_to_png_stream(surface.get(), appendTo, &picture.png) != CAIRO_STATUS_SUCCESS) {
        picture.png.clear();
        picture.error = QStringLiteral("the formula's picture could not be kept");
    }
    return picture;
}
