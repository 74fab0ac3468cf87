#include "AwaitTask.h"
#include "Library/Navigator.h"
#include "NavigatorRequests.h"
#include "StdoutCapture.h"
#include "Student/Home/FeedbackControllerState.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QSignalSpy>
#include <QtTest>

using Fields = QList<QPair<QString, QString>>;
Q_DECLARE_METATYPE(ScriptedResponse)

// The feedback form: what is sent, and when the screen closes.
class TestFeedbackControllerState : public QObject {
    Q_OBJECT
private:
    TestHttpServer server;
    const QString endpoint = QStringLiteral("/crm/api/student/feedback");

private slots:
    void initTestCase()
    {
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        TestHome::writeSettings(server.url(QStringLiteral("/crm/api")), server.url(QStringLiteral("/probe")));
    }

    void submit_data()
    {
        QTest::addColumn<QString>("feedback");
        QTest::addColumn<QVariantMap>("record");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<Fields>("sent");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("line");

        const QVariantMap episode { { QStringLiteral("id"), qlonglong(42) } };
        const ScriptedResponse ok = ScriptedResponse::json(R"({"status":"success"})");
        const Fields blanks { { "feedback", "   " }, { "tutorial_id", "42" } };

        QTest::newRow("blanks are sent as typed")
            << "   " << episode << ok << blanks << true << "SUCCESS: Your feedback Submitted successfully";
        QTest::newRow("any status closes")
            << "   " << episode << ScriptedResponse::json(R"({"status":"fail"})") << blanks << true
            << "{status: fail}";
        QTest::newRow("id as received") << "Nice" << QVariantMap { { "id", "T-9" } } << ok
                                        << Fields { { "feedback", "Nice" }, { "tutorial_id", "T-9" } } << true
                                        << "SUCCESS: Your feedback Submitted successfully";
        // A bare JSON value is an answer too (Qt's reader alone would refuse it).
        const Fields nice { { "feedback", "Nice" }, { "tutorial_id", "42" } };
        QTest::newRow("bare true closes")
            << "Nice" << episode << ScriptedResponse::json("true") << nice << true << "true";
        QTest::newRow("bare string closes")
            << "Nice" << episode << ScriptedResponse::json(R"("ok")") << nice << true << "ok";
        QTest::newRow("bare null closes")
            << "Nice" << episode << ScriptedResponse::json("null") << nice << true << "null";
        QTest::newRow("empty field") << "" << episode << ok << Fields {} << false
                                     << "ERROR: Please enter your feedback";
        QTest::newRow("no record") << "Nice" << QVariantMap() << ok << Fields {} << false << "";
    }

    void submit()
    {
        QFETCH(QString, feedback);
        QFETCH(QVariantMap, record);
        QFETCH(ScriptedResponse, answer);
        QFETCH(Fields, sent);
        QFETCH(bool, closes);
        QFETCH(QString, line);
        server.respond(endpoint, answer);
        server.clearRequests();
        QSignalSpy pops(Navigator::instance(), &Navigator::popRequested);
        FeedbackControllerState form;
        form.setRecord(record);
        form.setFeedback(feedback);
        bool answered = false;
        QString printed;
        {
            StdoutCapture console; // QtTest prints to standard output too: check after it ends
            answered = awaitTask(form.send());
            printed = QString::fromUtf8(console.text());
        }
        QCOMPARE(answered, closes);
        deliverNavigatorRequests();

        const QList<RecordedRequest> requests = server.requestsTo(endpoint);
        QCOMPARE(requests.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(requests.first().fields, sent);
        QCOMPARE(pops.size(), closes ? 1 : 0);
        QCOMPARE(form.feedback(), feedback);
        if (!line.isEmpty())
            QVERIFY2(printed.split(u'\n').contains(line), qPrintable(printed));
    }

    void transportFailureKeepsTheScreenOpen()
    {
        // Nothing listens on the discard port: the request fails at once.
        TestHome::writeSettings(
            QStringLiteral("http://127.0.0.1:9/crm/api"), server.url(QStringLiteral("/probe")));
        QSignalSpy pops(Navigator::instance(), &Navigator::popRequested);
        FeedbackControllerState form;
        form.setRecord(QVariantMap { { QStringLiteral("id"), qlonglong(42) } });
        form.setFeedback(QStringLiteral("Nice"));
        QVERIFY(!awaitTask(form.send()));
        deliverNavigatorRequests();
        QCOMPARE(pops.size(), 0);
        QCOMPARE(form.feedback(), QStringLiteral("Nice"));
    }
};

QTEST_GUILESS_MAIN(TestFeedbackControllerState)
#include "tst_FeedbackControllerState.moc"
