#include "Student/Tutorials/PDFScreenState.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

// Page pictures of the document viewer: an ordinary page at the asked width, and a page of
// absurd size or shape within the pixel budget.
class TestPDFScreenPictures : public QObject {
    Q_OBJECT
private slots:
    void pictureSize_data()
    {
        QTest::addColumn<QSizeF>("points");
        QTest::addColumn<int>("width");
        QTest::addColumn<QSize>("expected");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double infinity = std::numeric_limits<double>::infinity();
        QTest::newRow("A4") << QSizeF(595, 842) << 1000 << QSize(1000, 1415);
        QTest::newRow("A4 wider than allowed") << QSizeF(595, 842) << 10000 << QSize(4000, 5661);
        QTest::newRow("a ribbon") << QSizeF(1, 14400) << 4000 << QSize(1, 16384);
        QTest::newRow("a strip") << QSizeF(14400, 1) << 4000 << QSize(4000, 1);
        QTest::newRow("over the pixel budget") << QSizeF(1000, 3000) << 4000 << QSize(2828, 8485);
        QTest::newRow("over the longest side") << QSizeF(100, 2000) << 4000 << QSize(819, 16384);
        QTest::newRow("a thin sliver") << QSizeF(1e-300, 100) << 4000 << QSize(1, 16384);
        QTest::newRow("a vast page") << QSizeF(1e9, 1e9) << 2000 << QSize(2000, 2000);
        QTest::newRow("no width") << QSizeF(0, 100) << 1000 << QSize();
        QTest::newRow("not a number") << QSizeF(nan, 100) << 1000 << QSize();
        QTest::newRow("infinite") << QSizeF(100, infinity) << 1000 << QSize();
        QTest::newRow("no pixels asked") << QSizeF(595, 842) << 0 << QSize();
    }

    void pictureSize()
    {
        QFETCH(QSizeF, points);
        QFETCH(int, width);
        QFETCH(QSize, expected);
        const QSize pixels = PDFScreenState::pictureSize(points, width);
        QCOMPARE(pixels, expected);
        QVERIFY(double(pixels.width()) * pixels.height() <= PDFScreenState::maxPicturePixels);
    }

    // A real document with a page 200 inches tall and a fifth of an inch wide.
    void absurdPageRendersWithinBudget()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("ribbon.pdf"));
        {
            QPdfWriter writer(path);
            writer.setPageSize(QPageSize(QSizeF(15, 14400), QPageSize::Point));
            writer.setPageMargins({});
            QPainter painter(&writer);
            painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
        }
        PDFScreenState screen;
        screen.setPath(path);
        QTRY_COMPARE(screen.view(), PDFScreenState::Ready);
        QVERIFY(screen.pageSize(0).height() > 100 * screen.pageSize(0).width());
        const QUrl picture = screen.pageImage(0, 4000);
        QVERIFY(picture.isLocalFile());
        const QImage image(picture.toLocalFile());
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), PDFScreenState::pictureSize(screen.pageSize(0), 4000));
        QVERIFY(double(image.width()) * image.height() <= PDFScreenState::maxPicturePixels);
    }
};

QTEST_MAIN(TestPDFScreenPictures)
#include "tst_PDFScreenPictures.moc"
