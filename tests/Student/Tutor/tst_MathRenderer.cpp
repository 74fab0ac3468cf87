#include "Student/Tutor/MathRenderer.h"

#include <QImage>
#include <QSignalSpy>
#include <QtTest>

#include <algorithm>

#include <csignal>

// The math engine as built: the worker loads the bundle in Qt's JS engine and draws TeX as
// pictures; mistakes come back as errors.
class TestMathRenderer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(MathRenderer::instance()->waitUntilReady()); }

    void drawsPictures_data()
    {
        QTest::addColumn<QString>("tex");
        QTest::addColumn<bool>("display");
        QTest::newRow("inline power") << "x^2" << false;
        QTest::newRow("display fraction") << "x = \\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a}" << true;
        QTest::newRow("matrix") << "\\begin{pmatrix}1&2\\\\3&4\\end{pmatrix}" << false;
        QTest::newRow("chemistry") << "\\ce{H2O}" << false;
    }

    void drawsPictures()
    {
        QFETCH(QString, tex);
        QFETCH(bool, display);
        const MathRenderer::Formula formula = MathRenderer::instance()->renderNow(tex, display);
        QVERIFY2(formula.ok(), qPrintable(formula.error));
        QVERIFY(formula.width > 8 && formula.height > 8);
        QVERIFY(formula.depth >= 0 && formula.depth < formula.height);

        const QImage image = QImage::fromData(formula.png, "PNG");
        QCOMPARE(image.size(), QSize(qCeil(formula.width - 1e-6), qCeil(formula.height - 1e-6)));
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
        QVERIFY(formula.png.isEmpty());
    }

    // formula() never waits: the first ask queues, rendered() follows, then it is kept.
    void asksAreQueuedAndKept()
    {
        MathRenderer *renderer = MathRenderer::instance();
        QSignalSpy rendered(renderer, &MathRenderer::rendered);
        QVERIFY(!renderer->formula(QStringLiteral("y_{queued}"), true));
        QVERIFY(!renderer->formula(QStringLiteral("y_{queued}"), true));
        // Only this formula's: the worker's thread may still be telling of the previous
        // test's formula, whose waiter it woke just before.
        const QString queued = MathRenderer::key(QStringLiteral("y_{queued}"), true);
        const auto timesRendered = [&rendered, &queued] {
            return std::count_if(rendered.cbegin(), rendered.cend(),
                [&queued](const QList<QVariant> &arguments) { return arguments.at(0).toString() == queued; });
        };
        QTRY_COMPARE(timesRendered(), 1);
        const auto kept = renderer->formula(QStringLiteral("y_{queued}"), true);
        QVERIFY(kept && kept->ok());
        QVERIFY(!renderer->formula(QStringLiteral("y_{queued}"), false)); // display is part of the key
    }

    // The worker exits once it has had no work for its idle time, its memory going with it;
    // the next formula starts another, and formulas are drawn as before.
    void workerExitsWhenIdle()
    {
        MathRenderer *renderer = MathRenderer::instance();
        renderer->setWorkerIdle(std::chrono::milliseconds(300));
        const qint64 first = renderer->workerProcessId();
        QVERIFY(first > 0);
        // Started with the default idle time: ended by hand, the next has the short one.
        ::kill(pid_t(first), SIGTERM);
        QTRY_VERIFY(renderer->workerProcessId() != first);
        const MathRenderer::Formula before = renderer->renderNow(QStringLiteral("\\frac{idle}{1}"), false);
        QVERIFY2(before.ok(), qPrintable(before.error));
        const qint64 second = renderer->workerProcessId();
        QVERIFY(second > 0);
        QTRY_COMPARE(renderer->workerProcessId(), 0);
        QVERIFY(!QFileInfo::exists(QStringLiteral("/proc/%1").arg(second)));
        renderer->setWorkerIdle(MathRenderer::defaultWorkerIdle);
        const MathRenderer::Formula after = renderer->renderNow(QStringLiteral("\\frac{idle}{2}"), false);
        QVERIFY2(after.ok(), qPrintable(after.error));
    }
};

QTEST_MAIN(TestMathRenderer)
#include "tst_MathRenderer.moc"
