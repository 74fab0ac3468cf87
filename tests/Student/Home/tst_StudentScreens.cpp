#include "TestHome.h"
#include "TestHttpServer.h"
#include "TestQml.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The student home screens as QML, in a window, against a real HTTP server on loopback.
class TestStudentScreens : public QObject {
    Q_OBJECT
private:
    TestHttpServer server;

private slots:
    void initTestCase()
    {
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        TestHome::writeSettings(server.url(QStringLiteral("/crm/api")), server.url(QStringLiteral("/probe")));
    }

    void dashboardShowsOneCardPerSubject()
    {
        server.respond(QStringLiteral("/crm/api/student/subject-list"),
            ScriptedResponse::json(R"({"status":"success","data":[{"id":1,"name":"Maths","tutorial_count":3,)"
                                   R"("exam_count":1},{"id":2,"tutorial_count":0,"exam_count":2}]})"));
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Home/Dashboard"));
        QVERIFY(window);

        QQuickItem *cards = nullptr;
        QTRY_VERIFY((cards = TestQml::named(window, QStringLiteral("subjectCards"))));
        // Fetched at creation and again when the banner fades in; each answer builds the cards.
        QTRY_COMPARE(server.requestsTo(QStringLiteral("/crm/api/student/subject-list")).size(), 2);
        QTRY_COMPARE(cards->property("count").toInt(), 2);

        const QStringList texts = TestQml::texts(window, true);
        for (const char *shown : { "Maths", "M", "Tutorial 3 | Exam 1", "33% Complete", "Unknown Course", "U",
                 "Tutorial 0 | Exam 2", "0% Complete" })
            QVERIFY2(texts.contains(QLatin1String(shown)), shown);
    }

    void feedbackSendsTheRecordIdFromQml()
    {
        server.respond(
            QStringLiteral("/crm/api/student/feedback"), ScriptedResponse::json(R"({"status":"success"})"));
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(
            engine, QStringLiteral("Student/Home/FeedbackController"), QStringLiteral("record: { id: 42 }"));
        QVERIFY(window);
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = TestQml::named(window, QStringLiteral("feedbackField"))));
        field->setProperty("text", QStringLiteral(" "));
        QQuickItem *submit = TestQml::named(window, QStringLiteral("submitFeedback"));
        QVERIFY(submit);
        QMetaObject::invokeMethod(submit, "clicked");

        QTRY_COMPARE(server.requestsTo(QStringLiteral("/crm/api/student/feedback")).size(), 1);
        const QList<QPair<QString, QString>> sent { { "feedback", " " }, { "tutorial_id", "42" } };
        QCOMPARE(server.requestsTo(QStringLiteral("/crm/api/student/feedback")).first().fields, sent);
    }
};

QTEST_MAIN(TestStudentScreens)
#include "tst_StudentScreens.moc"
