#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "SubjectScreen.h"
#include "TestQml.h"

#include "Library/Navigator.h"
#include "Student/Tutorials/SubjectState.h"

#include <QQmlApplicationEngine>
#include <QQmlExpression>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

// The subject screen's edges: a list that was refused is asked for again at the screen's
// next drawing (a return to it, a new window size), and a document whose download ends
// after the student has left the screen opens no viewer over another one.
class TestSubjectScreenEdges : public QObject {
    Q_OBJECT
private:
    static QString endpoint() { return QStringLiteral("/student/tutorials/5"); }

private slots:
    void refusedListIsAskedForAgainAtTheNextDrawing()
    {
        ApiTestRig rig;
        rig.respond(
            QStringLiteral("/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
        const ScriptedResponse refused = ScriptedResponse::json(R"({"status":"error","data":"Not now"})");
        rig.server.respondInTurn(ApiTestRig::path(endpoint()),
            { refused, refused,
                ScriptedResponse::json(R"({"status":"success","data":[{"id":7,"title":"Fractions"}]})") });
        QQmlApplicationEngine engine;
        QQuickWindow *window = showSubjectScreen(engine);
        QVERIFY(window);
        QQuickItem *empty = nullptr;
        QTRY_VERIFY((empty = TestQml::named(window, QStringLiteral("listEmpty"))) && empty->isVisible());
        QCOMPARE(rig.requestsTo(endpoint()).size(), 1);

        // A new window size draws the screen again.
        window->resize(1000, 640);
        QTRY_COMPARE(rig.requestsTo(endpoint()).size(), 2);
        QTRY_VERIFY(empty->isVisible());

        // So does coming back to it from a screen pushed on top.
        QQmlExpression push(
            qmlContext(window), window, QStringLiteral("open('qrc:/qt/qml/Kestrune/Widgets/Icon.qml', {})"));
        push.evaluate();
        QQmlExpression pop(qmlContext(window), window, QStringLiteral("stack.pop()"));
        pop.evaluate();
        QTRY_COMPARE(rig.requestsTo(endpoint()).size(), 3);
        QQuickItem *cards = TestQml::named(window, QStringLiteral("tutorialCards"));
        QTRY_COMPARE(cards->property("count").toInt(), 1);
        QVERIFY(!empty->isVisible());
    }

    // Offline, the list read at an earlier visit shows with its age, and a tap on a tutorial
    // whose video is not saved says so at the foot of the screen.
    void offlineListSaysItsAgeAndUnsavedVideosSaySo()
    {
        ApiTestRig rig;
        const QByteArray video = rig.server.url(QStringLiteral("/media/fractions.mp4")).toUtf8();
        rig.respond(endpoint(),
            ScriptedResponse::json(R"({"status":"success","data":[{"id":7,"title":"Fractions","video_url":")"
                + video + R"("}]})"));
        awaitTask(rig.client().authGet(endpoint()));
        rig.connectivity.types = QSet<ConnectionType> { ConnectionType::None };
        QQmlApplicationEngine engine;
        QQuickWindow *window = showSubjectScreen(engine);
        QVERIFY(window);
        QQuickItem *cards = TestQml::named(window, QStringLiteral("tutorialCards"));
        QTRY_COMPARE(cards->property("count").toInt(), 1);
        QQuickItem *line = TestQml::named(window, QStringLiteral("cachedAnswerBar"));
        QTRY_VERIFY(line && line->isVisible());

        window->findChild<SubjectState *>()->handleVideoTap(0);

        QQuickItem *snack = TestQml::named(window, QStringLiteral("snackBar"));
        QTRY_VERIFY(snack && snack->isVisible());
        QCOMPARE(snack->property("text").toString(),
            QStringLiteral("This video is not saved for offline viewing."));

        // The network comes back: the list is read again in the background and the age line
        // goes; the visit is not told to the school a second time.
        rig.respond(endpoint(),
            ScriptedResponse::json(R"({"status":"success","data":[{"id":7,"title":"Fractions"},)"
                                   R"({"id":8,"title":"Decimals"}]})"));
        rig.connectivity.types = QSet<ConnectionType> { ConnectionType::Ethernet };
        const qsizetype readsBefore = rig.requestsTo(endpoint()).size();
        const auto visitsTold = [&rig] {
            qsizetype told = 0;
            for (const RecordedRequest &request : rig.requestsTo(QStringLiteral("/student/activity/add")))
                told += request.field(QStringLiteral("key")) == QLatin1String("VIEW_SUBJECT");
            return told;
        };
        QTRY_COMPARE(visitsTold(), 1);
        awaitTask(rig.client().checkInternetConnection());
        QTRY_COMPARE(cards->property("count").toInt(), 2);
        QCOMPARE(rig.requestsTo(endpoint()).size(), readsBefore + 1);
        QTRY_VERIFY(!line->isVisible());
        QTest::qWait(200);
        QCOMPARE(visitsTold(), 1);
    }

    void documentAfterLeavingOpensNoViewer_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("viewer");
        QTest::newRow("still on top") << "shown" << true;
        QTest::newRow("covered by another screen") << "covered" << false;
        QTest::newRow("closed") << "closed" << false;
    }

    void documentAfterLeavingOpensNoViewer()
    {
        QFETCH(QString, screen);
        QFETCH(bool, viewer);
        ApiTestRig rig;
        ScriptedResponse slowDocument = ScriptedResponse::html("%PDF-1.4");
        slowDocument.delay = 300ms;
        rig.server.respond(QStringLiteral("/docs/aid.pdf"), slowDocument);
        rig.respond(endpoint(),
            ScriptedResponse::json(
                QStringLiteral(R"({"status":"success","data":[{"id":7,"title":"Fractions",)"
                               R"("document_url":"%1"}]})")
                    .arg(rig.server.url(QStringLiteral("/docs/aid.pdf")))
                    .toUtf8()));
        auto state = std::make_unique<SubjectState>();
        state->setCourse(Course(QStringLiteral("Maths"), {}, 0, 5));
        state->loadTutorials();
        QTRY_COMPARE(state->tutorials()->status(), Fetch::Finished);
        state->handleVideoTap(0);
        state->videoOption(0);
        QSignalSpy pushes(Navigator::instance(), &Navigator::pushRequested);
        state->chooseOption(QStringLiteral("aid"));
        if (screen == QLatin1String("covered"))
            state->setShown(false);
        else if (screen == QLatin1String("closed"))
            state.reset();

        QTRY_VERIFY(rig.console.has(QStringLiteral("Video AID file created: ")));
        if (viewer) {
            QTRY_COMPARE(pushes.size(), 1);
            QVERIFY(pushes.at(0).at(0).toUrl().toString().endsWith(QLatin1String("/PDFScreen.qml")));
            return;
        }
        QTRY_VERIFY(rig.console.has(QStringLiteral("SUCCESS: Video AID saved: ")));
        QCOMPARE(pushes.size(), 0);
        QVERIFY(!rig.console.has(QStringLiteral("viewPDF called")));
    }
};

QTEST_MAIN(TestSubjectScreenEdges)
#include "tst_SubjectScreenEdges.moc"
