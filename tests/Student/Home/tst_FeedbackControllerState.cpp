/*
 * Drives the feedback form's state object against a local scripted HTTP server. Each row checks
 * which form fields are posted, whether send() succeeds and the navigator is asked to pop the
 * screen, and which line is printed. Every test builds a fresh form, gives it a decoded played
 * record and the typed text, then awaits send() while standard output is captured. Navigator
 * requests are delivered afterwards so the spy can count pops. Settings are written once in
 * initTestCase, and submit() re-scripts the endpoint and clears its recorded requests so counts
 * never carry over between rows.
 */
#include "AwaitTask.h"
#include "DecodedJson.h"
#include "Library/Navigator.h"
#include "NavigatorRequests.h"
#include "StdoutCapture.h"
#include "Student/Home/FeedbackControllerState.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QSignalSpy>
#include <QtTest>

using Fields = QList<QPair<QString, QString>>;
// Registered so ScriptedResponse can be a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(ScriptedResponse)

// The feedback form: what is sent, and when the screen closes.
class TestFeedbackControllerState : public QObject {
    Q_OBJECT
private:
    TestHttpServer server;
    // Path the form posts to under the configured API base; tests script its answer and count the
    // requests sent to it.
    const QString endpoint = QStringLiteral("/crm/api/student/feedback");

private slots:
    void initTestCase()
    {
        // Settings take both an API base and a probe address, and both point at this one server.
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        TestHome::writeSettings(server.url(QStringLiteral("/crm/api")), server.url(QStringLiteral("/probe")));
    }

    void submit_data()
    {
        // Columns: the typed text, the raw JSON of the played record, the scripted answer, the
        // exact fields expected on the wire (empty means no request at all), whether send()
        // succeeds and the screen pops, and a line that must appear in the captured output.
        QTest::addColumn<QString>("feedback");
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<Fields>("sent");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QString>("line");

        const QByteArray episode = R"({"id":42,"title":"Fractions"})";
        const ScriptedResponse ok = ScriptedResponse::json(R"({"status":"success"})");
        // Whitespace-only text is not trimmed: it is posted as is and, on success, still closes
        // the screen.
        const Fields blanks { { "feedback", "   " }, { "tutorial_id", "42" } };
        const QString success = QStringLiteral("SUCCESS: Your feedback Submitted successfully");
        const QString notTaken
            = QStringLiteral("ERROR: The school did not accept your feedback. Please try again later.");

        QTest::newRow("blanks are sent as typed") << "   " << episode << ok << blanks << true << success;
        QTest::newRow("the school's id as it sent it")
            << "Nice" << QByteArray(R"({"id":501})") << ok
            << Fields { { "feedback", "Nice" }, { "tutorial_id", "501" } } << true << success;
        // A string id is forwarded unchanged as tutorial_id, just as the numeric 501 goes out as
        // its decimal text.
        QTest::newRow("id as received")
            << "Nice" << QByteArray(R"({"id":"T-9"})") << ok
            << Fields { { "feedback", "Nice" }, { "tutorial_id", "T-9" } } << true << success;
        // Anything but a success keeps the form with its text.
        QTest::newRow("a refusal shows the school's message")
            << "   " << episode << ScriptedResponse::json(R"({"status":"fail","message":"Too short"})")
            << blanks << false << "ERROR: Too short";
        QTest::newRow("a refusal without a message")
            << "   " << episode << ScriptedResponse::json(R"({"status":"fail"})") << blanks << false
            << notTaken;
        const Fields nice { { "feedback", "Nice" }, { "tutorial_id", "42" } };
        // Bare JSON values carry no status field, so they are treated like a 500: not accepted.
        QTest::newRow("bare true") << "Nice" << episode << ScriptedResponse::json("true") << nice << false
                                   << notTaken;
        QTest::newRow("bare null") << "Nice" << episode << ScriptedResponse::json("null") << nice << false
                                   << notTaken;
        QTest::newRow("server error")
            << "Nice" << episode << ScriptedResponse::html("<p>oops</p>", 500) << nice << false << notTaken;
        // The connection drops before any headers, so the form reports the loss; submit() then
        // checks that exactly one request was made, with no retry.
        QTest::newRow("answer lost")
            << "Nice" << episode << ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders) << nice
            << false
            << "ERROR: Your feedback could not be confirmed: the connection was lost "
               "before the school answered. It may have arrived; it has not been sent "
               "again.";
        // Both local refusals send nothing, so their expected fields are empty and submit()
        // expects zero requests.
        QTest::newRow("empty field") << "" << episode << ok << Fields {} << false
                                     << "ERROR: Please enter your feedback";
        QTest::newRow("no record") << "Nice" << QByteArray() << ok << Fields {} << false
                                   << "ERROR: No tutorial or episode has been played here yet, so there is "
                                      "nothing to name in this feedback. Play one first, then open the "
                                      "feedback again.";
    }

    void submit()
    {
        QFETCH(QString, feedback);
        QFETCH(QByteArray, record);
        QFETCH(ScriptedResponse, answer);
        QFETCH(Fields, sent);
        QFETCH(bool, closes);
        QFETCH(QString, line);
        server.respond(endpoint, answer);
        server.clearRequests();
        // The spy exists before the form, so any pop the form requests is counted.
        QSignalSpy pops(Navigator::instance(), &Navigator::popRequested);
        FeedbackControllerState form;
        form.setRecord(DecodedJson::record(record));
        form.setFeedback(feedback);
        // The unavailable text is set exactly when no record was given: it is present in the
        // no-record row and empty in every other row.
        QCOMPARE(form.unavailableText().isEmpty(), !record.isEmpty());
        bool answered = false;
        QString printed;
        {
            StdoutCapture console; // QtTest prints to standard output too: check after it ends
            // The awaited result must equal closes: true only when the school answered with a
            // success.
            answered = awaitTask(form.send());
            printed = QString::fromUtf8(console.text());
        }
        QCOMPARE(answered, closes);
        // Navigator requests are delivered explicitly before pops are counted.
        deliverNavigatorRequests();

        // Sent once, whatever came of it.
        QTest::qWait(100);
        const QList<RecordedRequest> requests = server.requestsTo(endpoint);
        QCOMPARE(requests.size(), sent.isEmpty() ? 0 : 1);
        if (!sent.isEmpty())
            QCOMPARE(requests.first().fields, sent);
        QCOMPARE(pops.size(), closes ? 1 : 0);
        // The typed text stays in the form after every outcome, success included.
        QCOMPARE(form.feedback(), feedback);
        QVERIFY(!form.sending());
        // The capture is split into lines and must contain the expected one exactly; on failure
        // the whole capture is shown.
        QVERIFY2(printed.split(u'\n').contains(line), qPrintable(printed));
    }

    // A second press while the first feedback is on its way does nothing.
    void sendsOnceWhileItsRequestRuns()
    {
        ScriptedResponse slow = ScriptedResponse::json(R"({"status":"success"})");
        // The delay keeps the first request in flight while the second press and send() run.
        slow.delay = std::chrono::milliseconds(300);
        server.respond(endpoint, slow);
        server.clearRequests();
        FeedbackControllerState form;
        form.setRecord(DecodedJson::record(R"({"id":42})"));
        form.setFeedback(QStringLiteral("Nice"));
        form.submitFeedback();
        QVERIFY(form.sending());
        form.submitFeedback();
        // A send() started while a request is running reports false and adds no request.
        QVERIFY(!awaitTask(form.send()));
        // Waits for the first request to finish so the count below is final.
        QTRY_VERIFY(!form.sending());
        deliverNavigatorRequests();
        QCOMPARE(server.requestsTo(endpoint).size(), 1);
    }

    // This is the last test in declaration order, so the unreachable settings it writes affect no
    // other test in this object.
    void transportFailureKeepsTheScreenOpen()
    {
        // Nothing listens on the discard port: the request fails at once.
        TestHome::writeSettings(
            QStringLiteral("http://127.0.0.1:9/crm/api"), server.url(QStringLiteral("/probe")));
        QSignalSpy pops(Navigator::instance(), &Navigator::popRequested);
        FeedbackControllerState form;
        form.setRecord(DecodedJson::record(R"({"id":42})"));
        form.setFeedback(QStringLiteral("Nice"));
        // A transport failure makes send() report false and requests no pop.
        QVERIFY(!awaitTask(form.send()));
        deliverNavigatorRequests();
        QCOMPARE(pops.size(), 0);
        QCOMPARE(form.feedback(), QStringLiteral("Nice"));
    }
};

// Runs without a GUI application object.
QTEST_GUILESS_MAIN(TestFeedbackControllerState)
#include "tst_FeedbackControllerState.moc"
