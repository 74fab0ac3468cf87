#pragma once
#include <QLineF>
#include <QList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// Parallel white lines at 45 degrees, falling to the right, 20 px apart, covering the
// item; the first one starts one width to the left. It has no data, so it paints once
// per size.
class PatternPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit PatternPainter(QQuickItem *parent = nullptr);

    static QList<QLineF> lines(qreal width, qreal height);
    void paint(QPainter *painter) override;
};
