#include "Student/Tutor/MathRenderer.h"
#include "Student/Tutor/TutorMarkdown.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

namespace {

// A formula that keeps the engine busy for over a second: a matrix of 2,500 cells. `salt`
// makes it new.
QString slowFormula(int salt)
{
    return QStringLiteral("\\begin{matrix}%1").arg(salt)
        + (QStringLiteral("x&").repeated(49) + QStringLiteral("x\\\\")).repeated(49)
        + QStringLiteral("\\end{matrix}");
}

// Slow formulas are interrupted after this, so that the tests need not wait for the
// app's own limit.
constexpr std::chrono::milliseconds testTimeLimit { 200 };

const char *childVariable = "KESTRUNE_MATH_QUIT_CHILD";

} // namespace

// What the math engine does with formulas that would take too long, too much memory or
// too many pixels: each comes back as an error (shown as TeX), and the engine goes on.
class TestMathRendererLimits : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        MathRenderer::instance()->setTimeLimit(testTimeLimit);
        if (!qEnvironmentVariableIsSet(childVariable))
            QVERIFY(MathRenderer::instance()->waitUntilReady());
    }

    void slowFormulaIsInterruptedAndTheNextIsDrawn()
    {
        if (qEnvironmentVariableIsSet(childVariable))
            QSKIP("run as the quitting child");
        MathRenderer *renderer = MathRenderer::instance();
        const MathRenderer::Formula slow = renderer->renderNow(slowFormula(1), false);
        QCOMPARE(slow.error, QStringLiteral("the formula took too long to draw"));
        const MathRenderer::Formula next = renderer->renderNow(QStringLiteral("y^{after}"), false);
        QVERIFY2(next.ok(), qPrintable(next.error));
    }

    void refusedFormulas_data()
    {
        QTest::addColumn<QString>("tex");
        QTest::newRow("too long") << QStringLiteral("x+").repeated(MathRenderer::maxTexLength);
        QTest::newRow("huge rule") << QStringLiteral("\\rule{1000ex}{500ex}");
    }

    // Neither is drawn as a picture: the message shows the TeX.
    void refusedFormulas()
    {
        if (qEnvironmentVariableIsSet(childVariable))
            QSKIP("run as the quitting child");
        QFETCH(QString, tex);
        const auto drawn = [](const QString &formula, bool display) {
            return std::optional(MathRenderer::instance()->renderNow(formula, display));
        };
        const QString html = TutorMarkdown::toHtml(QStringLiteral("See $%1$.").arg(tex), drawn);
        QVERIFY(!html.contains(QStringLiteral("<img")));
        QVERIFY(html.contains(tex.left(100).toHtmlEscaped()));
    }

    // A waiting picture loader gives up at its deadline instead of waiting behind a queue.
    void renderNowKeepsItsDeadline()
    {
        if (qEnvironmentVariableIsSet(childVariable))
            QSKIP("run as the quitting child");
        MathRenderer *renderer = MathRenderer::instance();
        QVERIFY(!renderer->formula(slowFormula(2), false)); // holds the engine for its time limit
        const MathRenderer::Formula late
            = renderer->renderNow(QStringLiteral("z^{late}"), false, QDeadlineTimer(100));
        QCOMPARE(late.error, QStringLiteral("the formula was not drawn in time"));
    }

    // The app quits promptly while the engine is deep in slow formulas with more queued.
    void quitsPromptlyDuringSlowFormulas()
    {
        if (qEnvironmentVariableIsSet(childVariable))
            QSKIP("run as the quitting child");
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childVariable), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("quittingChild") });
        QVERIFY(child.waitForStarted());
        QByteArray output;
        while (!output.contains("queued") && child.waitForReadyRead(60000))
            output += child.readAllStandardOutput();
        QVERIFY(output.contains("queued"));
        QVERIFY2(child.waitForFinished(8000), "the app did not quit while a formula was drawn");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }

    // The child's part: twenty slow formulas queued at the app's own time limit (forty
    // seconds of engine time); then the test ends and the app quits.
    void quittingChild()
    {
        if (!qEnvironmentVariableIsSet(childVariable))
            QSKIP("run by quitsPromptlyDuringSlowFormulas");
        MathRenderer *renderer = MathRenderer::instance();
        renderer->setTimeLimit(MathRenderer::defaultTimeLimit);
        QVERIFY(renderer->waitUntilReady());
        for (int salt = 10; salt < 30; ++salt)
            renderer->formula(slowFormula(salt), false);
        QVERIFY(renderer->isBusy());
        std::printf("queued\n");
        std::fflush(stdout);
    }
};

QTEST_MAIN(TestMathRendererLimits)
#include "tst_MathRendererLimits.moc"
