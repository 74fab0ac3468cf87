/*
 * Renders TeX through the shared MathRenderer, decodes the PNG it returns and checks where the
 * picture has ink. Regions are given as fractions of the picture's width and height, so the checks
 * hold at any size. Each data row pairs a formula and its display mode with an Expect.
 * structuresAreDrawnWhole asks for ink in every listed area and, when a length is set, measures
 * how far a line reaches in one area. astralLettersAreDrawn compares, pixel for pixel, a letter
 * outside the Basic Multilingual Plane with the picture of the command for it.
 */
#include "Student/Tutor/MathRenderer.h"

#include <QImage>
#include <QtTest>

#include <algorithm>

namespace {

// A part of a picture, in fractions of its width and height.
struct Area {
    // The defaults cover the whole picture, so `{}` stands for all of it.
    double left = 0, top = 0, right = 1, bottom = 1;
};

QRect pixels(const QImage &image, const Area &area)
{
    // QRect from two corners is inclusive, hence the minus one: on a picture 200 wide, left 0.6
    // and right 1 give columns 120 to 199.
    return QRect(QPoint(int(area.left * image.width()), int(area.top * image.height())),
        QPoint(int(area.right * image.width()) - 1, int(area.bottom * image.height()) - 1));
}

bool inked(const QImage &image, int x, int y)
{
    // Only pixels with alpha above 40 of 255 count, so a faint antialiased fringe straying into an
    // area is not taken for ink.
    return qAlpha(image.pixel(x, y)) > 40;
}

int inkIn(const QImage &image, const Area &area)
{
    // Both bounds of the rectangle are inclusive, so every pixel of the area is visited once.
    const QRect r = pixels(image, area);
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ink += inked(image, x, y);
    return ink;
}

// How far a line (a shaft, a brace, a bar, a stretched delimiter) reaches in the area,
// across or down: the fraction of the picture's columns or rows in which the area has ink.
double reach(const QImage &image, const Area &area, bool across)
{
    const QRect r = pixels(image, area);
    int reached = 0;
    // Across counts columns and scans each one down the area's rows; down counts rows and scans
    // each one along the columns.
    const int lines = across ? r.width() : r.height();
    const int width = across ? r.height() : r.width();
    for (int line = 0; line < lines; ++line) {
        bool ink = false;
        // A line is counted once its first inked pixel is found.
        for (int step = 0; step < width && !ink; ++step)
            ink = across ? inked(image, r.left() + line, r.top() + step)
                         : inked(image, r.left() + step, r.top() + line);
        reached += ink;
    }
    // The count is divided by the whole picture's width or height, not the area's: an area from
    // 0.3 to 0.7 on a picture 100 wide can reach at most 0.4.
    return double(reached) / (across ? image.width() : image.height());
}

// What must be drawn where: ink in each area of `inkAreas`, and in `lineArea` a line that
// reaches at least `lineLength` of the picture.
struct Expect {
    QList<Area> inkAreas;
    Area lineArea;
    // True measures reach over columns, false over rows.
    bool across = true;
    // Zero turns the line check off, and lineArea is then unused.
    double lineLength = 0;
};

QImage picture(const QString &tex, bool display)
{
    const MathRenderer::Formula formula = MathRenderer::instance()->renderNow(tex, display);
    if (!formula.ok())
        qWarning("%s: %s", qPrintable(tex), qPrintable(formula.error));
    return QImage::fromData(formula.png, "PNG");
}

} // namespace

// Lets Expect be a QTest column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(Expect)

// Structures that MathJax draws with nested <svg> elements, <use> and transforms (labels
// of arrows and braces, equation tags, stretched bars, commutative diagrams), and letters
// outside the Basic Multilingual Plane: each picture has its ink where the label or the
// shape must be.
class TestMathPictures : public QObject {
    Q_OBJECT
private slots:
    // Every row renders at once, so the renderer must be ready before the first one.
    void initTestCase() { QVERIFY(MathRenderer::instance()->waitUntilReady()); }

    void structuresAreDrawnWhole_data()
    {
        QTest::addColumn<QString>("tex");
        QTest::addColumn<bool>("display");
        QTest::addColumn<Expect>("expect");
        // The halves of the picture, each holding one row of a two-row structure.
        const Area top { 0, 0, 1, 0.5 };
        const Area bottom { 0, 0.5, 1, 1 };
        // The two values sit right of 0.6, one per row, and the brace in the columns from 0.39 to
        // 0.47 must cover nine tenths of the rows.
        QTest::newRow("cases") << "f(x) = \\begin{cases} 1 & x > 0 \\\\ 0 & \\text{else} \\end{cases}" << true
                               << Expect { { { 0.6, 0, 1, 0.45 }, { 0.6, 0.55, 1, 1 } }, { 0.39, 0, 0.47, 1 },
                                      false, 0.9 };
        QTest::newRow("pmatrix") << "\\begin{pmatrix} 1 & 2 \\\\ 3 & 4 \\end{pmatrix}" << true
                                 << Expect { { { 0, 0, 0.25, 1 }, { 0.75, 0, 1, 1 }, top, bottom },
                                        { 0, 0, 0.15, 1 }, false, 0.8 };
        QTest::newRow("bmatrix") << "\\begin{bmatrix} 1 & 2 \\\\ 3 & 4 \\end{bmatrix}" << true
                                 << Expect { { { 0.75, 0, 1, 1 }, top, bottom }, { 0, 0, 0.15, 1 }, false,
                                        0.9 };
        // This row and the next share one formula and check the left and the right bar.
        QTest::newRow("vmatrix* left bar")
            << "\\begin{vmatrix*}[r] 1 & 22 \\\\ 333 & 4 \\end{vmatrix*}" << true
            << Expect { { top, bottom }, { 0, 0, 0.1, 1 }, false, 0.9 };
        QTest::newRow("vmatrix* right bar")
            << "\\begin{vmatrix*}[r] 1 & 22 \\\\ 333 & 4 \\end{vmatrix*}" << true
            << Expect { { top, bottom }, { 0.9, 0, 1, 1 }, false, 0.9 };
        // Tags go in the right fifth and equations on the left, each in its own half. A length of
        // zero skips the line check.
        QTest::newRow("align with tags")
            << "\\begin{align} a &= b \\tag{1} \\\\ c &= d \\tag{2} \\end{align}" << true
            << Expect { { { 0.8, 0, 1, 0.5 }, { 0.8, 0.5, 1, 1 }, { 0, 0, 0.7, 0.5 }, { 0, 0.5, 0.7, 1 } },
                   {}, true, 0 };
        QTest::newRow("aligned") << "\\begin{aligned} x &= 1 \\\\ y &= 22 \\end{aligned}" << true
                                 << Expect { { top, bottom }, {}, true, 0 };
        // The label sits above the middle and the arrow's shaft in the lower half spans nine
        // tenths of the width.
        QTest::newRow("xrightarrow") << "\\xrightarrow{abc}" << false
                                     << Expect { { { 0.1, 0, 0.9, 0.45 } }, { 0, 0.5, 1, 1 }, true, 0.9 };
        QTest::newRow("overbrace") << "\\overbrace{a+b+c}^{n}" << false
                                   << Expect { { { 0.3, 0, 0.7, 0.25 }, { 0, 0.6, 1, 1 } },
                                          { 0, 0.25, 1, 0.55 }, true, 0.9 };
        QTest::newRow("underbrace") << "\\underbrace{a+b+c}_{n}" << false
                                    << Expect { { { 0.3, 0.75, 0.7, 1 }, { 0, 0, 1, 0.4 } },
                                           { 0, 0.45, 1, 0.75 }, true, 0.9 };
        // Ink goes at A and D, in opposite corners. The top arrow, between 0.3 and 0.7, must cover
        // 0.35 of the picture's columns.
        QTest::newRow("CD arrows across")
            << "\\begin{CD} A @>f>> B \\\\ @VgVV @VVhV \\\\ C @>>k> D \\end{CD}" << true
            << Expect { { { 0, 0, 0.3, 0.3 }, { 0.7, 0.7, 1, 1 } }, { 0.3, 0.1, 0.7, 0.3 }, true, 0.35 };
        QTest::newRow("CD arrows down")
            << "\\begin{CD} A @>f>> B \\\\ @VgVV @VVhV \\\\ C @>>k> D \\end{CD}" << true
            << Expect { { { 0.7, 0, 1, 0.3 }, { 0, 0.7, 0.3, 1 } }, { 0.05, 0.35, 0.2, 0.65 }, false, 0.28 };
        QTest::newRow("stretchy parentheses")
            << "\\left( \\frac{a}{b} \\right)" << false
            << Expect { { { 0.75, 0, 1, 1 } }, { 0, 0, 0.2, 1 }, false, 0.9 };
    }

    void structuresAreDrawnWhole()
    {
        QFETCH(QString, tex);
        QFETCH(bool, display);
        QFETCH(Expect, expect);
        const QImage image = picture(tex, display);
        QVERIFY(!image.isNull());
        for (const Area &area : expect.inkAreas)
            QVERIFY2(inkIn(image, area) >= 8,
                qPrintable(QStringLiteral("no ink at %1,%2-%3,%4")
                               .arg(area.left)
                               .arg(area.top)
                               .arg(area.right)
                               .arg(area.bottom)));
        if (expect.lineLength > 0) {
            // The reach is printed on failure to show how short the line fell.
            const double line = reach(image, expect.lineArea, expect.across);
            QVERIFY2(line >= expect.lineLength, qPrintable(QString::number(line)));
        }
    }

    // A letter outside the Basic Multilingual Plane is the same picture as the command for it.
    void astralLettersAreDrawn_data()
    {
        QTest::addColumn<QString>("astral");
        QTest::addColumn<QString>("command");
        QTest::newRow("bold x") << QStringLiteral("\U0001D431 + 1") << QStringLiteral("\\mathbf{x} + 1");
        QTest::newRow("italic x") << QStringLiteral("\U0001D465^2") << QStringLiteral("x^2");
        QTest::newRow("unicode command")
            << QStringLiteral("\\unicode{x1D400}") << QStringLiteral("\\mathbf{A}");
    }

    void astralLettersAreDrawn()
    {
        QFETCH(QString, astral);
        QFETCH(QString, command);
        const QImage drawn = picture(astral, false);
        QVERIFY(!drawn.isNull());
        // Asking for ink first keeps two blank pictures from passing the comparison below.
        QVERIFY(inkIn(drawn, {}) > 20);
        // QCOMPARE on QImage compares size and every pixel.
        QCOMPARE(drawn, picture(command, false));
    }
};

QTEST_MAIN(TestMathPictures)
#include "tst_MathPictures.moc"
