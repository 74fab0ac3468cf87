#include "Library/SanitizerBuild.h"
#include "Student/Tutor/MathRenderer.h"
#include "Student/Tutor/TutorMessageModel.h"

#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>

namespace {

// A formula that keeps the engine busy for over a second: a matrix of 2,500 cells. `salt`
// makes it new.
QString slowFormula(int salt)
{
    return QStringLiteral("\\begin{matrix}%1").arg(salt)
        + (QStringLiteral("x&").repeated(49) + QStringLiteral("x\\\\")).repeated(49)
        + QStringLiteral("\\end{matrix}");
}

// The worker's data ceiling in bytes, as the kernel holds it.
qint64 dataCeiling(qint64 processId)
{
    QFile limits(QStringLiteral("/proc/%1/limits").arg(processId));
    if (!limits.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : limits.readAll().split('\n'))
        if (line.startsWith("Max data size"))
            return line.simplified().split(' ').value(3).toLongLong();
    return -1;
}

// How many of the spied rendered() signals name a formula that holds `part`.
int renderedWith(const QSignalSpy &rendered, const QString &part)
{
    int count = 0;
    for (const QList<QVariant> &signal : rendered)
        count += signal.at(0).toString().contains(part);
    return count;
}

} // namespace

// The math worker from the app's side: whatever ends it in the middle of a formula (a kill,
// a crash, its memory ceiling), that formula comes back as an error and the next starts
// another worker; an answer's budget and its cancellation stop what it has still waiting.
class TestMathWorker : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY(MathRenderer::instance()->waitUntilReady()); }

    void runsUnderItsMemoryCeiling()
    {
        if (addressSanitizerBuild)
            QSKIP("The sanitizer build's worker runs with no memory ceiling");
        const qint64 worker = MathRenderer::instance()->workerProcessId();
        QVERIFY(worker > 0);
        QCOMPARE(dataCeiling(worker), qint64(MathRenderer::defaultWorkerMemoryMb) << 20);
    }

    void endedWhileDrawing_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("killed") << int(SIGKILL);
        QTest::newRow("crashed") << int(SIGSEGV);
        QTest::newRow("aborted") << int(SIGABRT);
    }

    void endedWhileDrawing()
    {
        QFETCH(int, signal);
        MathRenderer *renderer = MathRenderer::instance();
        QVERIFY(renderer->waitUntilReady());
        const qint64 worker = renderer->workerProcessId();
        const QString tex = slowFormula(signal);
        QVERIFY(!renderer->formula(tex, false));
        QTest::qWait(300); // well into the formula
        ::kill(pid_t(worker), signal);
        std::optional<MathRenderer::Formula> ended;
        QTRY_VERIFY((ended = renderer->formula(tex, false)).has_value());
        QCOMPARE(ended->error, QStringLiteral("the math engine stopped while drawing this formula"));
        const MathRenderer::Formula next = renderer->renderNow(QStringLiteral("y^{%1}").arg(signal), false);
        QVERIFY2(next.ok(), qPrintable(next.error));
        QVERIFY(renderer->workerProcessId() != worker);
    }

    // A worker whose ceiling is too low for the engine shows its formulas as TeX; with room
    // again, the next worker draws.
    void overItsCeiling()
    {
        if (addressSanitizerBuild)
            QSKIP("The sanitizer build's worker runs with no memory ceiling");
        MathRenderer *renderer = MathRenderer::instance();
        renderer->setWorkerMemoryMb(24);
        ::kill(pid_t(renderer->workerProcessId()), SIGKILL);
        QTRY_COMPARE(renderer->workerProcessId(), 0);
        const MathRenderer::Formula starved = renderer->renderNow(QStringLiteral("z^{starved}"), false);
        QVERIFY(!starved.ok());
        renderer->setWorkerMemoryMb(MathRenderer::defaultWorkerMemoryMb);
        const MathRenderer::Formula fed = renderer->renderNow(QStringLiteral("z^{fed}"), false);
        QVERIFY2(fed.ok(), qPrintable(fed.error));
    }

    // Past its number of formulas an answer's further formulas are errors at once.
    void answerHasAFormulaBudget()
    {
        MathRenderer *renderer = MathRenderer::instance();
        const quint64 answer = 1001;
        for (int i = 0; i < MathRenderer::maxFormulasPerAnswer; ++i)
            QVERIFY(!renderer->formula(QStringLiteral("b_{%1}").arg(i), false, answer));
        const auto over = renderer->formula(QStringLiteral("b_{over}"), false, answer);
        QVERIFY(over && !over->ok());
        // Another answer has a budget of its own.
        QVERIFY(!renderer->formula(QStringLiteral("b_{other}"), false, answer + 1));
        QTRY_VERIFY_WITH_TIMEOUT(!renderer->isBusy(), 60000);
        QVERIFY(renderer->formula(QStringLiteral("b_{199}"), false, answer)->ok());
    }

    // An answer that has spent its engine time draws nothing more: what waits is dropped.
    void answerHasATimeBudget()
    {
        MathRenderer *renderer = MathRenderer::instance();
        renderer->setAnswerEngineTime(std::chrono::milliseconds(1500));
        const quint64 answer = 2001;
        QSignalSpy rendered(renderer, &MathRenderer::rendered);
        // Each takes over a second: the second spends the budget.
        const int asked = 6;
        for (int i = 0; i < asked; ++i)
            QVERIFY(!renderer->formula(slowFormula(100 + i), false, answer));
        QTRY_VERIFY_WITH_TIMEOUT(!renderer->isBusy(), 60000);
        int spent = 0;
        for (int i = 0; i < asked; ++i) {
            const auto formula = renderer->formula(slowFormula(100 + i), false, answer);
            QVERIFY(formula);
            spent += formula->error == QStringLiteral("the answer has more math than is drawn");
        }
        QVERIFY2(spent >= asked - 2, qPrintable(QString::number(spent)));
        QCOMPARE(renderedWith(rendered, QStringLiteral("\\begin{matrix}10")), asked); // the dropped ones too
        renderer->setAnswerEngineTime(MathRenderer::answerEngineTime);
    }

    // A cancelled answer's waiting formulas are not drawn; the one being drawn finishes.
    void cancelledAnswerDrawsNoMore()
    {
        MathRenderer *renderer = MathRenderer::instance();
        const quint64 answer = 3001;
        QSignalSpy rendered(renderer, &MathRenderer::rendered);
        QVERIFY(!renderer->formula(slowFormula(200), false, answer));
        for (int i = 0; i < 20; ++i)
            QVERIFY(!renderer->formula(QStringLiteral("c_{%1}").arg(i), false, answer));
        QTest::qWait(100);
        renderer->cancel(answer);
        QTRY_VERIFY(!renderer->isBusy());
        QCOMPARE(renderedWith(rendered, QStringLiteral("c_{")), 0);
        const auto again = renderer->formula(QStringLiteral("c_{0}"), false, answer);
        QVERIFY(again && !again->ok());
    }

    // A new question cancels the formulas of the answers before it.
    void newQuestionCancelsTheOldAnswer()
    {
        MathRenderer *renderer = MathRenderer::instance();
        TutorMessageModel model;
        QString answer = QStringLiteral("Look: $%1$").arg(slowFormula(300));
        for (int i = 0; i < 30; ++i)
            answer += QStringLiteral(" and $q_{%1}$").arg(i);
        model.append(QStringLiteral("bot"), answer, std::nullopt);
        QTRY_VERIFY(renderer->isBusy()); // made on a worker thread, it is that long
        model.append(QStringLiteral("user"), QStringLiteral("next question"), std::nullopt);
        QTRY_VERIFY(!renderer->isBusy());
        QVERIFY(!renderer->formula(QStringLiteral("q_{29}"), false)); // never drawn
    }
};

QTEST_MAIN(TestMathWorker)
#include "tst_MathWorker.moc"
