#include "Student/Podcasts/PatternPainter.h"

#include <QtTest>

class TestPatternPainter : public QObject {
    Q_OBJECT
private slots:
    // 45-degree lines 20 px apart, the first one a width to the left of the canvas.
    void linesCoverTheCanvas()
    {
        const QList<QLineF> lines = PatternPainter::lines(100, 40);
        QCOMPARE(lines.size(), 12);
        for (int i = 0; i < lines.size(); ++i) {
            const qreal x = -100 + 20 * i;
            QCOMPARE(lines[i], QLineF(x, 0, x + 40, 40));
        }
        QCOMPARE(lines.last().x1(), 120.0);
    }
};

QTEST_GUILESS_MAIN(TestPatternPainter)
#include "tst_PatternPainter.moc"
