/*
 * Tests the student dashboard and the feedback screen by loading each in a generated QML window
 * whose StackView pushes the screen from the app's QML module. The settings point at a loopback
 * TestHttpServer that gives scripted answers for the school API. initTestCase writes those
 * settings once, so each test only scripts its own endpoint before showing a screen. Items are
 * found by objectName in a walk of the visual tree. The server's recorded requests show what each
 * screen fetched or sent.
 */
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
    // One server for the whole run, so the URLs written into the settings in initTestCase stay
    // valid for every test function.
    TestHttpServer server;

    // Shows `screen` (a module path such as "Student/Dashboard") with these properties.
    static QQuickWindow *show(
        QQmlApplicationEngine &engine, const QString &screen, const QString &properties = {})
    {
        TestQml::prepare(engine);
        // The screen is pushed from Component.onCompleted, after the window exists. %2 is spliced
        // verbatim into the object literal: "record: { id: 42 }" yields { record: { id: 42 } },
        // and the default empty string yields {}.
        engine.loadData(QStringLiteral(R"(
            import QtQuick
            import QtQuick.Controls
            ApplicationWindow {
                width: 1000
                height: 700
                visible: true
                Component.onCompleted: stack.push("qrc:/qt/qml/Kestrune/%1.qml", { %2 })
                StackView {
                    id: stack
                    anchors.fill: parent
                }
            })")
                            .arg(screen, properties)
                            .toUtf8());
        // Null when loading failed and there is no root object, or when the root is not a
        // QQuickWindow; callers QVERIFY the result.
        return engine.rootObjects().isEmpty() ? nullptr
                                              : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    }

    // Depth-first walk over childItems(), the visual parent chain rather than QObject children,
    // using an explicit stack; takeLast means later children are visited before earlier ones.
    static QList<QQuickItem *> visualTree(QQuickWindow *window)
    {
        QList<QQuickItem *> all;
        QList<QQuickItem *> pending { window->contentItem() };
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            all << item;
            pending << item->childItems();
        }
        return all;
    }

    // Gives the first match in visualTree order, or null while the screen has not built the item
    // yet; the QTRY_ macros in the tests rely on that null to keep retrying.
    static QQuickItem *named(QQuickWindow *window, const QString &name)
    {
        for (QQuickItem *item : visualTree(window))
            if (item->objectName() == name)
                return item;
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        // The probe page has to answer with a page, and writeSettings receives its URL next to the
        // API base under "/crm/api".
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        TestHome::writeSettings(server.url(QStringLiteral("/crm/api")), server.url(QStringLiteral("/probe")));
    }

    // The second record has no "name", and the dashboard is expected to fall back to "Unknown
    // Course" with the initial "U".
    void dashboardShowsOneCardPerSubject()
    {
        server.respond(QStringLiteral("/crm/api/student/subject-list"),
            ScriptedResponse::json(R"({"status":"success","data":[{"id":1,"name":"Maths","tutorial_count":3,)"
                                   R"("exam_count":1},{"id":2,"tutorial_count":0,"exam_count":2}]})"));
        QQmlApplicationEngine engine;
        QQuickWindow *window = show(engine, QStringLiteral("Student/Dashboard"));
        QVERIFY(window);

        QQuickItem *cards = nullptr;
        // The assignment sits inside QTRY_VERIFY, so the lookup is repeated until the item exists;
        // the extra parentheses make the assignment's result the condition.
        QTRY_VERIFY((cards = named(window, QStringLiteral("subjectCards"))));
        // Fetched at creation and again when the banner fades in; each answer builds the cards.
        QTRY_COMPARE(server.requestsTo(QStringLiteral("/crm/api/student/subject-list")).size(), 2);
        // The repeater's count must equal the two records in "data".
        QTRY_COMPARE(cards->property("count").toInt(), 2);

        // The text of every QQuickText in the window is gathered, and each expected string is then
        // checked with contains, so the order and any other labels do not matter.
        QStringList texts;
        for (QQuickItem *item : visualTree(window))
            if (item->inherits("QQuickText"))
                texts << item->property("text").toString();
        for (const char *shown : { "Maths", "M", "Tutorial 3 | Exam 1", "33% Complete", "Unknown Course", "U",
                 "Tutorial 0 | Exam 2", "0% Complete" })
            QVERIFY2(texts.contains(QLatin1String(shown)), shown);
    }

    void feedbackSendsTheRecordIdFromQml()
    {
        server.respond(
            QStringLiteral("/crm/api/student/feedback"), ScriptedResponse::json(R"({"status":"success"})"));
        QQmlApplicationEngine engine;
        QQuickWindow *window = show(
            engine, QStringLiteral("Student/FeedbackController"), QStringLiteral("record: { id: 42 }"));
        QVERIFY(window);
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = named(window, QStringLiteral("feedbackField"))));
        // A single space is typed, and the request below expects it sent unchanged as " ".
        field->setProperty("text", QStringLiteral(" "));
        QQuickItem *submit = named(window, QStringLiteral("submitFeedback"));
        QVERIFY(submit);
        // Emits the clicked signal directly, so no mouse position or layout is needed.
        QMetaObject::invokeMethod(submit, "clicked");

        // The post is asynchronous, so the test waits until exactly one request has arrived.
        QTRY_COMPARE(server.requestsTo(QStringLiteral("/crm/api/student/feedback")).size(), 1);
        // Comparing QLists checks both order and values: feedback first, then tutorial_id taken
        // from record.id (42) as text.
        const QList<QPair<QString, QString>> sent { { "feedback", " " }, { "tutorial_id", "42" } };
        QCOMPARE(server.requestsTo(QStringLiteral("/crm/api/student/feedback")).first().fields, sent);
    }
};

QTEST_MAIN(TestStudentScreens)
#include "tst_StudentScreens.moc"
