/*
 * Declares a painted Qt Quick item that shows one page of a PDFScreenState's document. QML sets
 * `source` and `page`, and each real change clears the cached image and repaints.
 */
#pragma once
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class PDFScreenState;

// One page of the viewer's document, drawn at the item's size.
class PdfPageItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PDFScreenState *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int page READ page WRITE setPage NOTIFY pageChanged)
public:
    explicit PdfPageItem(QQuickItem *parent = nullptr);

    PDFScreenState *source() const { return m_source; }
    void setSource(PDFScreenState *source);
    int page() const { return m_page; }
    void setPage(int page);

    void paint(QPainter *painter) override;

signals:
    void sourceChanged();
    void pageChanged();

private:
    // A QPointer reads as null once the source is destroyed, so paint then draws nothing.
    QPointer<PDFScreenState> m_source;
    int m_page = 0;
    // The last rendering in device pixels; it is null after any change that invalidates it.
    QImage m_rendered;
};
