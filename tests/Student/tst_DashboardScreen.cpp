/*
 * Runs the dashboard screen's QML against a local HTTP server that answers a probe URL and the
 * subject list with two subjects. The screen is loaded through a `Loader` in a small window, after
 * the settings are pointed at the server. The test then waits for the card list, checks that both
 * fetches happen, and looks for the expected texts anywhere in the item tree.
 */
#include "TestHome.h"
#include "TestHttpServer.h"
#include "TestQml.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The dashboard screen as QML: it loads, fetches, and shows one card per subject.
class TestDashboardScreen : public QObject {
    Q_OBJECT
private slots:
    void cardsAppear()
    {
        TestHttpServer server;
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        // The second subject has no name, so its card is expected to read "Unknown Course" with
        // the initial "U".
        server.respond(QStringLiteral("/crm/api/student/subject-list"),
            ScriptedResponse::json(R"({"status":"success","data":[{"id":1,"name":"Maths","tutorial_count":3,)"
                                   R"("exam_count":1},{"id":2,"tutorial_count":0,"exam_count":2}]})"));
        // The settings must be written before the QML loads, so the screen fetches from this
        // server.
        TestHome::writeSettings(server.url(QStringLiteral("/crm/api")), server.url(QStringLiteral("/probe")));

        QQmlApplicationEngine engine;
        TestQml::prepare(engine);
        engine.loadData(R"(
            import QtQuick
            import QtQuick.Controls
            ApplicationWindow {
                width: 1000
                height: 700
                visible: true
                Loader {
                    objectName: "screen"
                    anchors.fill: parent
                    source: "qrc:/qt/qml/Kestrune/Student/Dashboard.qml"
                }
            })");
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        auto *screen = window->findChild<QQuickItem *>(QStringLiteral("screen"));
        QVERIFY(screen);
        QCOMPARE(screen->property("status").toInt(), 1); // Loader.Ready

        QQuickItem *cards = nullptr;
        QTRY_VERIFY((cards = window->findChild<QQuickItem *>(QStringLiteral("subjectCards"))));
        QTRY_COMPARE(cards->property("count").toInt(), 2);
        // The second fetch, when the banner fades in, builds the cards again.
        QTRY_COMPARE(server.requestsTo(QStringLiteral("/crm/api/student/subject-list")).size(), 2);
        // The count is checked again so that the cards rebuilt after the second fetch still number
        // two.
        QTRY_COMPARE(cards->property("count").toInt(), 2);

        QStringList texts;
        // A depth-first walk: `takeLast` pops the newest item, and every item's children are
        // pushed, so all descendants of the content item are visited.
        QList<QQuickItem *> items { window->contentItem() };
        while (!items.isEmpty()) {
            QQuickItem *item = items.takeLast();
            if (item->inherits("QQuickText"))
                texts << item->property("text").toString();
            items << item->childItems();
        }
        // Each expected text must appear somewhere in the tree; order and the card it belongs to
        // are not checked.
        for (const char *shown : { "Maths", "M", "Tutorial 3 | Exam 1", "33% Complete", "Unknown Course", "U",
                 "Tutorial 0 | Exam 2", "0% Complete" })
            QVERIFY2(texts.contains(QLatin1String(shown)), shown);
    }
};

QTEST_MAIN(TestDashboardScreen)
#include "tst_DashboardScreen.moc"
