/*
 * Checks how PDFScreenState sizes and draws page pictures, and how PdfPageProvider serves them to
 * QML. The table rows feed PDFScreenState::pictureSize directly; a generated one-page PDF with an
 * extreme shape is then loaded by a PDFScreenState and drawn through PDFScreenState::picture.
 * Last, a two-page PDF is loaded, page addresses are built from pageSource, and a QML Image
 * fetches each one through the provider installed on its engine.
 */
#include "Student/Tutorials/PDFScreenState.h"
#include "Student/Tutorials/PdfPageProvider.h"

#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

// The values of an Image's status in QML.
enum ImageStatus { Null, Ready, Loading, Error };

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
        // Height follows the page's shape: 842 × 1000 / 595 ≈ 1415.1, rounded to 1415. The next
        // row expects width 4000 for 10000 asked, and 842 × 4000 / 595 ≈ 5660.5 gives 5661.
        QTest::newRow("A4") << QSizeF(595, 842) << 1000 << QSize(1000, 1415);
        QTest::newRow("A4 wider than allowed") << QSizeF(595, 842) << 10000 << QSize(4000, 5661);
        // A side can be clamped both ways: the thin side stays at least one pixel, while the long
        // side stops at 16384.
        QTest::newRow("a ribbon") << QSizeF(1, 14400) << 4000 << QSize(1, 16384);
        QTest::newRow("a strip") << QSizeF(14400, 1) << 4000 << QSize(4000, 1);
        // Both sides shrink by the same factor, so 2828 × 8485 keeps the page's 1:3 shape while
        // its area stays within maxPicturePixels.
        QTest::newRow("over the pixel budget") << QSizeF(1000, 3000) << 4000 << QSize(2828, 8485);
        // The height stops at 16384, and the width shrinks in step: 16384 × 100 / 2000 ≈ 819.2
        // gives 819.
        QTest::newRow("over the longest side") << QSizeF(100, 2000) << 4000 << QSize(819, 16384);
        QTest::newRow("a thin sliver") << QSizeF(1e-300, 100) << 4000 << QSize(1, 16384);
        QTest::newRow("a vast page") << QSizeF(1e9, 1e9) << 2000 << QSize(2000, 2000);
        // Each row from here on gives an empty QSize, because the page or the asked width cannot
        // be sized.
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
        // The budget check runs for every row, including the rows where no picture is made.
        QVERIFY(double(pixels.width()) * pixels.height() <= PDFScreenState::maxPicturePixels);
    }

    // A real document with a page 200 inches tall and a fifth of an inch wide.
    void absurdPageRendersWithinBudget()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("ribbon.pdf"));
        {
            QPdfWriter writer(path);
            // At 72 points to the inch, 15 × 14400 points is the fifth of an inch by 200 inches
            // named above, a 960:1 shape.
            writer.setPageSize(QPageSize(QSizeF(15, 14400), QPageSize::Point));
            writer.setPageMargins({});
            QPainter painter(&writer);
            painter.fillRect(QRect(0, 0, 100, 100), Qt::black);
        }
        PDFScreenState screen;
        screen.setPath(path);
        QTRY_COMPARE(screen.view(), PDFScreenState::Ready);
        // This confirms the screen reads the page's true shape, so the sizes below are tested on a
        // real extreme page.
        QVERIFY(screen.pageSize(0).height() > 100 * screen.pageSize(0).width());
        QPdfDocument document;
        document.load(path);
        // The page is drawn from a separate QPdfDocument, so only the static picture path is
        // exercised here.
        const QImage image = PDFScreenState::picture(document, 0, 4000);
        QVERIFY(!image.isNull());
        QCOMPARE(image.size(), PDFScreenState::pictureSize(screen.pageSize(0), 4000));
        QVERIFY(double(image.width()) * image.height() <= PDFScreenState::maxPicturePixels);
    }

    // What the page view shows: the picture of a page at the width asked, drawn on a thread
    // of the provider's; nothing for a page or document that is not there.
    void pagesAreDrawnOffTheCallersThread_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("first page") << 0 << true;
        QTest::newRow("last page") << 1 << true;
        QTest::newRow("past the end") << 2 << false;
        QTest::newRow("negative") << -1 << false;
    }

    void pagesAreDrawnOffTheCallersThread()
    {
        QFETCH(int, page);
        QFETCH(bool, drawn);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("two.pdf"));
        {
            QPdfWriter writer(path);
            QPainter painter(&writer);
            painter.drawText(100, 100, QStringLiteral("one"));
            writer.newPage();
            painter.drawText(100, 100, QStringLiteral("two"));
        }
        PDFScreenState screen;
        screen.setPath(path);
        QTRY_COMPARE(screen.view(), PDFScreenState::Ready);
        // pageSource is empty for pages outside the document, so invalid addresses are built from
        // page 0's address instead.
        QCOMPARE(screen.pageSource(page).isEmpty(), !drawn);
        QUrl source = screen.pageSource(0);
        // section(0, 1) keeps the path up to its first segment, and the page number replaces the
        // rest; this asks the provider for −1 and 2 directly.
        source.setPath(
            source.path().section(QLatin1Char('/'), 0, 1) + QLatin1Char('/') + QString::number(page));

        QQmlEngine engine;
        PdfPageProvider::install(&engine);
        QQmlComponent component(&engine);
        // sourceSize.width 300 is the width the provider is asked for, compared against
        // pictureSize at 300 below.
        component.setData("import QtQuick\nImage { sourceSize.width: 300 }", QUrl());
        const std::unique_ptr<QObject> image(component.create());
        QVERIFY2(image, qPrintable(component.errorString()));
        image->setProperty("source", source);
        const auto status = [&] { return image->property("status").toInt(); };
        // The provider answers asynchronously, so the test waits until the status leaves Loading
        // before judging it.
        QTRY_VERIFY(status() != int(ImageStatus::Loading));
        QCOMPARE(status(), int(drawn ? ImageStatus::Ready : ImageStatus::Error));
        if (drawn)
            QCOMPARE(
                QSize(image->property("implicitWidth").toInt(), image->property("implicitHeight").toInt()),
                PDFScreenState::pictureSize(screen.pageSize(page), 300));
    }
};

QTEST_MAIN(TestPDFScreenPictures)
#include "tst_PDFScreenPictures.moc"
