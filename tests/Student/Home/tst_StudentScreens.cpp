/*
 * Drives the student dashboard and feedback screens as real QML windows against a TestHttpServer
 * on loopback, and checks what they show and what they send. initTestCase points the app's
 * settings at the server's API base and its probe page, and the probe answers 200, so screens
 * start online. Tests that need the offline state go through offlineDashboard, which fetches the
 * subject list once while online and only then turns the probe to 503. All tests share one server,
 * so a response set by one test stays in place for the next unless that test replaces it.
 */
#include "AccessibleNames.h"
#include "AwaitTask.h"
#include "DecodedJson.h"
#include "TestHome.h"
#include "TestHttpServer.h"
#include "TestQml.h"

#include "Library/CachedAnswerAge.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The student home screens as QML, in a window, against a real HTTP server on loopback.
class TestStudentScreens : public QObject {
    Q_OBJECT
private:
    // One server serves the whole run; requestsTo counts what it has recorded until clearRequests
    // empties it.
    TestHttpServer server;
    const QString probe = QStringLiteral("/probe");
    // The full path as the server sees it; RestClient calls reach it as "/student/subject-list"
    // under the "/crm/api" base.
    const QString list = QStringLiteral("/crm/api/student/subject-list");

    // The dashboard in a window, offline (the probe page answers 503), showing `stored`:
    // the subject list read while the network was up.
    QQuickWindow *offlineDashboard(QQmlApplicationEngine &engine, const QByteArray &stored)
    {
        server.respond(list, ScriptedResponse::json(stored));
        // The order matters: this fetch finishes while the probe still answers, and only
        // afterwards does the probe turn to 503, so a successful answer exists before the
        // dashboard opens offline.
        awaitTask(RestClient(server.url(QStringLiteral("/crm/api")))
                      .authGet(QStringLiteral("/student/subject-list")));
        server.respond(probe, ScriptedResponse::html("<html></html>", 503));
        return TestQml::show(engine, QStringLiteral("Student/Home/Dashboard"));
    }

private slots:
    void initTestCase()
    {
        // Answered with 200 so the probe finds the network up; offline tests switch it to 503 and
        // later switch it back.
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        // Written once, before any screen exists, so every window in the run reads the same API
        // base and probe page.
        TestHome::writeSettings(server.url(QStringLiteral("/crm/api")), server.url(QStringLiteral("/probe")));
    }

    void dashboardShowsOneCardPerSubject()
    {
        // The second record has no name; the screen is expected to keep it and show it as "Unknown
        // Course" with the initial "U".
        server.respond(QStringLiteral("/crm/api/student/subject-list"),
            ScriptedResponse::json(R"({"status":"success","data":[{"id":1,"name":"Maths","tutorial_count":3,)"
                                   R"("exam_count":1},{"id":2,"tutorial_count":0,"exam_count":2}]})"));
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Home/Dashboard"));
        QVERIFY(window);

        QQuickItem *cards = nullptr;
        // The cards view appears asynchronously, so the lookup is retried; the double parentheses
        // allow the assignment inside the check.
        QTRY_VERIFY((cards = TestQml::named(window, QStringLiteral("subjectCards"))));
        // Fetched at creation and again when the banner fades in; each answer builds the cards.
        QTRY_COMPARE(server.requestsTo(QStringLiteral("/crm/api/student/subject-list")).size(), 2);
        // Two records give two cards; the count is checked after both fetches, so the rebuild from
        // the second answer has already happened.
        QTRY_COMPARE(cards->property("count").toInt(), 2);

        const QStringList texts = TestQml::texts(window, true);
        // The percentages fit exam count × 100 / tutorial count, truncated: 1 × 100 / 3 gives 33,
        // and a tutorial count of 0 gives 0.
        for (const char *shown : { "Maths", "M", "Tutorial 3 | Exam 1", "33% Complete", "Unknown Course", "U",
                 "Tutorial 0 | Exam 2", "0% Complete" })
            QVERIFY2(texts.contains(QLatin1String(shown)), shown);
    }

    void feedbackSendsTheRecordIdFromQml()
    {
        server.respond(
            QStringLiteral("/crm/api/student/feedback"), ScriptedResponse::json(R"({"status":"success"})"));
        QQmlApplicationEngine engine;
        // Shown with no screen path, this is the bare window; its open method pushes a screen by
        // URL with arguments and returns the pushed item.
        QQuickWindow *window = TestQml::show(engine);
        QVERIFY(window);
        // The record as the tutorial screen hands it over: decoded from the school's answer.
        const QVariantMap arguments { { "record",
            QVariant::fromValue(DecodedJson::record(R"({"id":42,"title":"Fractions"})")) } };
        QVariant pushed;
        QMetaObject::invokeMethod(window, "open", Q_RETURN_ARG(QVariant, pushed),
            Q_ARG(QVariant, Navigator::screenUrl(QStringLiteral("FeedbackController"))),
            Q_ARG(QVariant, QVariant(arguments)));
        QVERIFY(pushed.value<QQuickItem *>());
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = TestQml::named(window, QStringLiteral("feedbackField"))));
        // A single space is enough to submit, and it is expected to be sent unchanged rather than
        // trimmed.
        field->setProperty("text", QStringLiteral(" "));
        QQuickItem *submit = TestQml::named(window, QStringLiteral("submitFeedback"));
        QVERIFY(submit);
        QMetaObject::invokeMethod(submit, "clicked");

        QTRY_COMPARE(server.requestsTo(QStringLiteral("/crm/api/student/feedback")).size(), 1);
        // The fields are compared as an ordered list, so names, values and their order all have to
        // match.
        const QList<QPair<QString, QString>> sent { { "feedback", " " }, { "tutorial_id", "42" } };
        QCOMPARE(server.requestsTo(QStringLiteral("/crm/api/student/feedback")).first().fields, sent);
    }

    void offlineDashboardSaysHowOldItsDataIs()
    {
        // Qt only builds accessible interfaces while accessibility is active, and accessibleNames
        // needs them to read the bar.
        QAccessible::setActive(true);
        QQmlApplicationEngine engine;
        QQuickWindow *window = offlineDashboard(engine, R"({"status":"success","data":[]})");
        QVERIFY(window);
        QQuickItem *line = TestQml::named(window, QStringLiteral("cachedAnswerBar"));
        QVERIFY(line);

        QTRY_VERIFY(line->isVisible());
        QVERIFY(line->height() > 0);
        // It says "just now" because the answer was saved moments before the window opened.
        const QString said = QStringLiteral("Offline · saved just now");
        QVERIFY(TestQml::texts(window).contains(said));
        QVERIFY(accessibleNames(window).contains(said));

        // Once the probe answers again and a list fetch succeeds, the bar is expected to hide.
        server.respond(probe, ScriptedResponse::html("<html></html>"));
        awaitTask(RestClient(server.url(QStringLiteral("/crm/api")))
                      .authGet(QStringLiteral("/student/subject-list")));
        QTRY_VERIFY(!line->isVisible());
        // The height drops to 0 as well as the bar being hidden, so it leaves no gap in the
        // layout.
        QCOMPARE(line->height(), 0.0);
    }

    // When the network comes back (here the device status sheet's own check finds it), the
    // stored subjects are read again and replaced, the line and the struck-out icon go, and
    // no spinner shows meanwhile.
    void dashboardComesBackByItself()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window
            = offlineDashboard(engine, R"({"status":"success","data":[{"id":1,"name":"Old"}]})");
        QVERIFY(window);
        QQuickItem *line = TestQml::named(window, QStringLiteral("cachedAnswerBar"));
        QQuickItem *icon = TestQml::named(window, QStringLiteral("connectivityButton"));
        QVERIFY(line && icon);
        QTRY_VERIFY(line->isVisible());
        QTRY_COMPARE(icon->property("iconName").toString(), QStringLiteral("wifi_off"));
        QTRY_VERIFY(TestQml::texts(window).contains(QStringLiteral("Old")));
        // The banner's second fetch, then quiet.
        QTest::qWait(700);

        // Cleared only after the banner's fetch has landed, so the count below sees only the
        // refetch that follows reconnecting.
        server.clearRequests();
        server.respond(probe, ScriptedResponse::html("<html></html>"));
        server.respond(
            list, ScriptedResponse::json(R"({"status":"success","data":[{"id":1,"name":"New"}]})"));
        // The click opens the device status sheet, whose own check now reaches the answering
        // probe.
        QMetaObject::invokeMethod(icon, "clicked");

        QTRY_VERIFY(!line->isVisible());
        QTRY_VERIFY(TestQml::texts(window).contains(QStringLiteral("New")));
        QCOMPARE(icon->property("iconName").toString(), QStringLiteral("wifi"));
        // Exactly one list request is made after reconnecting.
        QCOMPARE(server.requestsTo(list).size(), 1);
    }

    void savedForOfflineOpensFromTheDeviceStatusSheetByKeyboard()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Home/Dashboard"));
        QVERIFY(window);
        QObject *status = TestQml::namedObject(window, QStringLiteral("deviceStatusSheet"));
        QObject *storage = TestQml::namedObject(window, QStringLiteral("offlineStorageSheet"));
        QVERIFY(status && storage);
        QMetaObject::invokeMethod(TestQml::named(window, QStringLiteral("connectivityButton")), "clicked");
        QTRY_VERIFY(status->property("opened").toBool());

        // Each form of the sheet has the button; the dashboard's form shows one.
        QQuickItem *button = nullptr;
        // Each form of the sheet holds its own copy of the button, so only a visible one is kept.
        for (QQuickItem *item : TestQml::visualTree(window->contentItem()))
            if (item->objectName() == QLatin1String("savedForOfflineButton") && item->isVisible())
                button = item;
        QVERIFY(button);
        // Focusing the button first lets Return activate it, as a keyboard user would.
        button->forceActiveFocus();
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_VERIFY(storage->property("opened").toBool());
        // Opening the storage sheet also closes the status sheet.
        QTRY_VERIFY(!status->property("visible").toBool());
        QVERIFY(TestQml::texts(window).contains(QStringLiteral("Nothing is saved for offline yet.")));

        QTest::keyClick(window, Qt::Key_Escape);
        QTRY_VERIFY(!storage->property("visible").toBool());
    }
};

// The tests open QML windows, so this uses the GUI form of the test main.
QTEST_MAIN(TestStudentScreens)
#include "tst_StudentScreens.moc"
