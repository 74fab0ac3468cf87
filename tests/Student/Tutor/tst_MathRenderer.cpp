#include "Student/Tutor/MathRenderer.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QtTest>

// The math engine as built: the bundle loads in Qt's JS engine and draws TeX as SVG that
// Qt's SVG renderer accepts; mistakes come back as errors.
class TestMathRenderer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(MathRenderer::instance()->waitUntilReady()); }

    void rendersSvgThatQtDraws_data()
    {
        QTest::addColumn<QString>("tex");
        QTest::addColumn<bool>("display");
        QTest::newRow("inline power") << "x^2" << false;
        QTest::newRow("display fraction") << "x = \\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}" << true;
        QTest::newRow("matrix") << "\\begin{pmatrix}1&2\\\\3&4\\end{pmatrix}" << false;
        QTest::newRow("chemistry") << "\\ce{H2O}" << false;
    }

    void rendersSvgThatQtDraws()
    {
        QFETCH(QString, tex);
        QFETCH(bool, display);
        const MathRenderer::Formula formula = MathRenderer::instance()->renderNow(tex, display);
        QVERIFY2(formula.ok(), qPrintable(formula.error));
        QVERIFY(formula.svg.startsWith("<svg"));
        QVERIFY(!formula.svg.contains("currentColor"));
        QVERIFY(formula.width > 8 && formula.height > 8);
        QVERIFY(formula.depth >= 0 && formula.depth < formula.height);

        QSvgRenderer svg(formula.svg);
        QVERIFY(svg.isValid());
        QImage image(qCeil(formula.width), qCeil(formula.height), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            svg.render(&painter, QRectF(QPointF(), image.size()));
        }
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 128;
        QVERIFY2(inked > 20, qPrintable(QString::number(inked)));
    }

    void texMistakesAreErrors_data()
    {
        QTest::addColumn<QString>("tex");
        QTest::addColumn<QString>("error");
        QTest::newRow("open brace") << "\\frac{1}{"
                                    << "Missing close brace";
        QTest::newRow("unknown command") << "\\nosuchthing x"
                                         << "Undefined control sequence \\nosuchthing";
        QTest::newRow("no loading at run time") << "\\require{xyz}"
                                                << "Undefined control sequence \\require";
    }

    void texMistakesAreErrors()
    {
        QFETCH(QString, tex);
        QFETCH(QString, error);
        const MathRenderer::Formula formula = MathRenderer::instance()->renderNow(tex, false);
        QCOMPARE(formula.error, error);
        QVERIFY(formula.svg.isEmpty());
    }

    // formula() never waits: the first ask queues, rendered() follows, then it is kept.
    void asksAreQueuedAndKept()
    {
        MathRenderer *renderer = MathRenderer::instance();
        QSignalSpy rendered(renderer, &MathRenderer::rendered);
        QVERIFY(!renderer->formula(QStringLiteral("y_{queued}"), true));
        QVERIFY(!renderer->formula(QStringLiteral("y_{queued}"), true));
        QTRY_COMPARE(rendered.size(), 1);
        QCOMPARE(rendered.at(0).at(0).toString(), MathRenderer::key(QStringLiteral("y_{queued}"), true));
        const auto kept = renderer->formula(QStringLiteral("y_{queued}"), true);
        QVERIFY(kept && kept->ok());
        QVERIFY(!renderer->formula(QStringLiteral("y_{queued}"), false)); // display is part of the key
    }

    // The engine stays while any chat holds it and is unloaded once none has for the idle
    // delay; the next hold loads it again and new formulas are drawn as before.
    void engineIsUnloadedOnceNoChatHoldsIt()
    {
        MathRenderer *renderer = MathRenderer::instance();
        renderer->setIdleUnloadDelay(std::chrono::milliseconds(50));
        renderer->hold();
        renderer->hold();
        QTRY_VERIFY(renderer->isReady());
        renderer->letGo();
        QTest::qWait(300);
        QVERIFY(renderer->isReady());

        renderer->letGo();
        QTRY_VERIFY(!renderer->isReady());
        renderer->letGo(); // one too many changes nothing

        renderer->hold();
        QTRY_VERIFY(renderer->isReady());
        const MathRenderer::Formula formula
            = renderer->renderNow(QStringLiteral("\\frac{reloaded}{2}"), false);
        QVERIFY2(formula.ok(), qPrintable(formula.error));
        renderer->letGo();
        renderer->setIdleUnloadDelay(MathRenderer::defaultIdleUnload);
    }
};

QTEST_MAIN(TestMathRenderer)
#include "tst_MathRenderer.moc"
