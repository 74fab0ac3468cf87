/*
 * Paints one page of the source's document into the item and keeps the rendered image as a cache.
 * Changing the source, the page or the item's size clears that image. The next paint then renders
 * the page again at the item's size in device pixels.
 */
#include "PdfPageItem.h"

#include "PDFScreenState.h"

#include <QPainter>
#include <QQuickWindow>

PdfPageItem::PdfPageItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setFillColor(Qt::white);
    // A new size needs a new rendering, not a stretched old one.
    connect(this, &QQuickItem::widthChanged, this, [this] { m_rendered = {}; });
    connect(this, &QQuickItem::heightChanged, this, [this] { m_rendered = {}; });
}

void PdfPageItem::setSource(PDFScreenState *source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_rendered = {};
    emit sourceChanged();
    update();
}

void PdfPageItem::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    m_rendered = {};
    emit pageChanged();
    update();
}

void PdfPageItem::paint(QPainter *painter)
{
    // Nothing is drawn without a source, for a page at or past the document's page count, or while
    // either side is under one pixel.
    if (!m_source || m_source->pageCount() <= m_page || width() < 1 || height() < 1)
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // For example, a 200×300 item at ratio 2 asks for a 400×600 image, so the page stays sharp on
    // high-density screens.
    const QSize pixels = (size() * ratio).toSize();
    // A cleared image has a null size, which never equals a non-empty pixel size, so clearing
    // always forces one new rendering.
    if (m_rendered.size() != pixels) {
        m_rendered = m_source->document()->render(m_page, pixels);
        // Tagging the image with the ratio lets drawImage map its device pixels onto the item's
        // logical size.
        m_rendered.setDevicePixelRatio(ratio);
    }
    painter->drawImage(QRectF(QPointF(0, 0), size()), m_rendered);
}
