/*
 * Draws the diagonal line pattern. lines() builds the segments from the item's size, and paint
 * strokes them in white, one pixel wide, with antialiasing.
 */
#include "PatternPainter.h"

#include <QPainter>
#include <QPen>

PatternPainter::PatternPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

QList<QLineF> PatternPainter::lines(qreal width, qreal height)
{
    QList<QLineF> result;
    // Each line falls by `height` over `height`, which makes it 45 degrees. Width 100 and height
    // 50 give x = -100, -80, …, 140: 13 lines.
    for (qreal x = -width; x < width + height; x += 20)
        result.append(QLineF(x, 0, x + height, height));
    return result;
}

void PatternPainter::paint(QPainter *painter)
{
    painter->setPen(QPen(Qt::white, 1));
    painter->drawLines(lines(width(), height()));
}
