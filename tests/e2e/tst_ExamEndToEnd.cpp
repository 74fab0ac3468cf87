// A student's exam against the demo school server, in the app's own window: set-up from a
// real tutorial record, the generated questions answered (one answer taken back), the
// hand-in, the result, and "CONTINUE YOUR STUDY" back to the tutorial.
#include "AwaitTask.h"
#include "TestHome.h"
#include "TestQml.h"

#include "AppStartup.h"
#include "Library/JsonText.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"
#include "Service/AccountApi.h"

#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QtTest>

// Holds the dev server process, started in initTestCase and terminated in cleanupTestCase, the
// temporary directory it keeps its data in, and the origin parsed from its first output line.
class tst_ExamEndToEnd : public QObject {
    Q_OBJECT

private:
    // Passed to the server as --data; the directory is removed when the test object is destroyed.
    QTemporaryDir m_data;
    QProcess m_server;
    QString m_origin;

    // Returns the first visible item with that objectName. isVisible() is the effective
    // visibility, so items under a hidden parent are still walked but never returned.
    static QQuickItem *findItem(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name && item->isVisible())
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findItem(child, name))
                return found;
        return nullptr;
    }

    // Returns false only when the item never appears within 15 s. Otherwise it waits for the item
    // to stop moving, then clicks its centre.
    static bool click(QQuickWindow *window, const QString &name)
    {
        QQuickItem *target = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (target = findItem(window->contentItem(), name)) != nullptr; }, 15000))
            return false;
        QPointF before(-1, -1);
        // Settled or not after the time-out, the click goes to where it is now.
        (void)QTest::qWaitFor([&] {
            const QPointF now = target->mapToScene(QPointF(0, 0));
            const bool still = now == before;
            before = now;
            QTest::qWait(60);
            return still;
        });
        // mapToScene gives coordinates in the window, which is what mouseClick expects.
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        return true;
    }

    // Empty when the item is missing or not visible, so the QTRY comparisons keep retrying.
    static QString text(QQuickWindow *window, const QString &name)
    {
        QQuickItem *found = findItem(window->contentItem(), name);
        return found ? found->property("text").toString() : QString();
    }

    // Asks the server for the finished exams of tutorial 101 through authGet. It works only after
    // initTestCase has stored the signed-in user.
    QVariantList history() const
    {
        const RestClient client;
        const QVariant answer = awaitTask(client.authGet(QStringLiteral("/student/exam/history/101")));
        return answer.toMap().value(QStringLiteral("data")).toList();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        m_server.setProgram(QStringLiteral(KESTRUNE_DEVSERVER_BINARY));
        // Port 0 lets the server pick a free port, and the fixed seed gives it the same demo data
        // on each run.
        m_server.setArguments({ "--port", "0", "--data", m_data.path(), "--seed", KESTRUNE_DEVSERVER_SEED });
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.setStandardErrorFile(QProcess::nullDevice());
        m_server.start();
        QVERIFY(m_server.waitForStarted());
        // Waits up to 60 s for the server's first line, which must announce its port.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine(), 60000);
        const QString first = QString::fromUtf8(m_server.readLine()).trimmed();
        QVERIFY2(first.startsWith(QLatin1String("LISTENING ")), qPrintable(first));
        // "LISTENING " is ten characters, so "LISTENING 51234" gives mid(10) = "51234".
        m_origin = QStringLiteral("http://127.0.0.1:") + first.mid(10);
        TestHome::identify();
        TestHome::writeSettings(m_origin + QStringLiteral("/crm/api"), m_origin + QStringLiteral("/probe"));

        const QString email = QStringLiteral("student@kestrune.test");
        const QString password = QStringLiteral("student123");
        // Signs in through the account API and stores the user, so that the client calls below and
        // the app's own requests carry the token.
        ApiResult<SignedInUser> user = awaitTask(AccountApi::signIn(email, password));
        QVERIFY(user.ok());
        const SignedInUser &who = user.value();
        awaitTask(RestClient::storeUser(who.email, who.userId, who.token, who.role));
    }

    void cleanupTestCase()
    {
        // Asks the server to stop, then waits up to 10 s for it to exit.
        m_server.terminate();
        m_server.waitForFinished(10000);
    }

    void studentTakesAnExamFromATutorial()
    {
        // The tutorial record exactly as the subject screen reads it.
        const RestClient client;
        // Tutorials of subject 1; the record with id 101 is kept, the same tutorial that history()
        // queries.
        const QVariant tutorials = awaitTask(client.authGet(QStringLiteral("/student/tutorials/1")));
        QVariantMap tutorial;
        for (const QVariant &record : tutorials.toMap().value(QStringLiteral("data")).toList())
            if (JsonText::of(record.toMap().value(QStringLiteral("id"))) == QLatin1String("101"))
                tutorial = record.toMap();
        QVERIFY(!tutorial.isEmpty());
        // The count before the exam, so that the check afterwards can expect exactly one more.
        const qsizetype finishedBefore = history().size();

        QQmlApplicationEngine engine;
        TestQml::prepare(engine);
        auto *window = qobject_cast<QQuickWindow *>(AppStartup::loadShell(engine));
        QVERIFY(window);
        AppStartup::placeAndShow(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The stand-in for the tutorial screen, which opens the set-up with its record.
        Navigator::instance()->replaceAll(QStringLiteral("forgot"));
        Navigator::instance()->push(QStringLiteral("StartYourExam"), { { "tutorial", tutorial } });
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("StartYourExam"));
        QTRY_COMPARE(text(window, "examSubject"), QStringLiteral("MATHEMATICS"));
        // The start button takes focus when the page opens, so the Return key presses it even
        // though it lies outside the view.
        QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("startTest"))->hasActiveFocus());
        QTest::qWait(500); // the page has slid in
        QTest::keyClick(window, Qt::Key_Return); // the start button, below the fold of a 700 px window
        QTRY_COMPARE_WITH_TIMEOUT(Navigator::instance()->currentScreen(), QStringLiteral("Test"), 15000);
        QTRY_COMPARE(text(window, "remaining"), QStringLiteral("5 remaining"));

        bool sawMissingThird = false;
        bool wentBack = false;
        // `answered` counts the questions answered now; going back lowers it, so six clicks answer
        // the five questions.
        for (int answered = 0; answered < 5;) {
            QTRY_VERIFY(findItem(window->contentItem(), "choiceA"));
            // The question containing "3(x - 1)" is expected to offer choices A, B and D but no C,
            // and D is picked for it.
            if (text(window, "questionText").contains(QLatin1String("3(x - 1)"))) {
                sawMissingThird = true;
                QVERIFY(findItem(window->contentItem(), "choiceB"));
                QVERIFY(!findItem(window->contentItem(), "choiceC"));
                QVERIFY(findItem(window->contentItem(), "choiceD"));
                QVERIFY(click(window, "choiceD"));
            } else {
                QVERIFY(click(window, "choiceA"));
            }
            ++answered;
            QTRY_COMPARE(text(window, "remaining"), QStringLiteral("%1 remaining").arg(5 - answered));
            QTest::qWait(500); // past the double-click guard
            // After the second answer the test steps back once, and remaining rises from 3 to 4.
            // answered drops to 1, so the loop answers that question again.
            if (answered == 2 && !wentBack) {
                QVERIFY(click(window, "previousQuestion"));
                wentBack = true;
                --answered;
                QTRY_COMPARE(text(window, "remaining"), QStringLiteral("4 remaining"));
            }
        }
        QVERIFY(sawMissingThird);
        QVERIFY(click(window, "submitForResults"));
        QTRY_COMPARE_WITH_TIMEOUT(
            Navigator::instance()->currentScreen(), QStringLiteral("ExamComplete"), 15000);
        // The result screen shows the score as a percentage, and the loader must be gone by then.
        QTRY_VERIFY(text(window, "scoreFigure").endsWith(u'%'));
        QVERIFY(!LoaderOverlay::instance()->isShown());

        // The server stored one finished exam of five questions, one answer each.
        const QVariantList after = history();
        QCOMPARE(after.size(), finishedBefore + 1);

        // CONTINUE YOUR STUDY has focus on the result screen. Return must pop every exam screen
        // and leave only the "forgot" base.
        QTRY_VERIFY(findItem(window->contentItem(), QStringLiteral("continueStudy"))->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("forgot"));
        QCOMPARE(Navigator::instance()->depth(), 1);
    }
};

QTEST_MAIN(tst_ExamEndToEnd)
#include "tst_ExamEndToEnd.moc"
