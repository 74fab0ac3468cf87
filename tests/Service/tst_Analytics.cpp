// The activity log against a real HTTP server on loopback: the record it posts and how it
// completes.
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "TestHome.h"

#include "Library/RestClient.h"
#include "Service/Analytics.h"

#include <QTest>

#include <memory>

// Registering FormFields lets the caller's payload be a data column.
Q_DECLARE_METATYPE(FormFields)

namespace {
using Sent = QList<QPair<QString, QString>>;
// Every event is posted to this path. init() scripts a success answer for it before each test.
const QString endpoint = QStringLiteral("/student/activity/add");
// The token is stored with the user and must come back as the Bearer value of the Authorization
// header.
const QString token = QStringLiteral("tok-events-7c2a");
} // namespace

class tst_Analytics : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestHome::identify(); }

    // Each test gets a fresh rig. The logout clears any stored user, so only rows that store one
    // are signed in, and the console is emptied so the logout's own lines do not reach the exact
    // comparison of lines.
    void init()
    {
        m_rig = std::make_unique<ApiTestRig>();
        m_rig->respond(endpoint, ScriptedResponse::json(R"({"status":"success"})"));
        awaitTask(RestClient::logout());
        m_rig->console.clear();
    }

    // Destroying the rig after each test stops its server before the next init() builds another.
    void cleanup() { m_rig.reset(); }

    // `sent` is an ordered list of pairs, so both the field values and their order are checked:
    // the caller's fields come first, then email, user_role, user_id and key.
    void postsTheCallersFieldsThenWhoAndWhat_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("key");
        QTest::addColumn<FormFields>("payload");
        QTest::addColumn<Sent>("sent");
        const FormFields watch { { "subject_name", "Physics" }, { "video", "Forces" } };
        QTest::newRow("login, signed in")
            << true << "login" << FormFields {}
            << Sent { { "email", "ada@example.org" }, { "user_role", "student" }, { "user_id", "41" },
                   { "key", "login" } };
        QTest::newRow("WATCH_VIDEO, signed in")
            << true << "WATCH_VIDEO" << watch
            << Sent { { "subject_name", "Physics" }, { "video", "Forces" }, { "email", "ada@example.org" },
                   { "user_role", "student" }, { "user_id", "41" }, { "key", "WATCH_VIDEO" } };
        // With no stored user, email, user_role and user_id are all sent as "N/A", and the
        // Authorization header is the bare word "Bearer".
        QTest::newRow("no user stored") << false << "exam_report_viewed" << FormFields {}
                                        << Sent { { "email", "N/A" }, { "user_role", "N/A" },
                                               { "user_id", "N/A" }, { "key", "exam_report_viewed" } };
        // The text "null" is passed through like any other value.
        QTest::newRow("missing value sent as null text")
            << true << "WATCH_VIDEO" << FormFields { { "subject_name", "null" }, { "video", "Intro" } }
            << Sent { { "subject_name", "null" }, { "video", "Intro" }, { "email", "ada@example.org" },
                   { "user_role", "student" }, { "user_id", "41" }, { "key", "WATCH_VIDEO" } };
        // Caller fields with the same names keep their place and take the new values: key stays
        // first as VIEW_SUBJECT and email second as the stored address. The user_role and user_id
        // fields the caller lacks are appended.
        QTest::newRow("caller's own email and key are replaced in place")
            << true << "VIEW_SUBJECT"
            << FormFields { { "key", "mine" }, { "email", "x" }, { "subject_name", "Art" } }
            << Sent { { "key", "VIEW_SUBJECT" }, { "email", "ada@example.org" }, { "subject_name", "Art" },
                   { "user_role", "student" }, { "user_id", "41" } };
    }

    void postsTheCallersFieldsThenWhoAndWhat()
    {
        QFETCH(bool, signedIn);
        QFETCH(QString, key);
        QFETCH(FormFields, payload);
        QFETCH(Sent, sent);
        // Only signed-in rows store a user, because init() has logged out.
        if (signedIn)
            awaitTask(RestClient::storeUser("ada@example.org", "41", token, "student"));

        awaitTask(Analytics().logEvent(key, payload));

        const auto requests = m_rig->requestsTo(endpoint);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray("POST"));
        QCOMPARE(requests.first().fields, sent);
        // The header carries the stored token when signed in, otherwise "Bearer" with nothing
        // after it.
        QCOMPARE(requests.first().header("Authorization"),
            signedIn ? ("Bearer " + token).toUtf8() : QByteArray("Bearer"));
        QCOMPARE(requests.first().header("Accept"), QByteArray("application/json"));
    }

    // Error statuses must not throw; they only print the status's reason phrase, and a 200 prints
    // nothing.
    void completesWhateverTheStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("200") << 200 << QStringList {};
        QTest::newRow("422") << 422 << QStringList { "Unprocessable Content" };
        QTest::newRow("500") << 500 << QStringList { "Internal Server Error" };
    }

    void completesWhateverTheStatus()
    {
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        // Replaces init()'s answer. A 200 gets an empty JSON object, while other statuses get an
        // HTML body.
        m_rig->respond(endpoint,
            status == 200 ? ScriptedResponse::json("{}") : ScriptedResponse::html("<p>no</p>", status));

        awaitTask(Analytics().logEvent("LISTEN_AUDIO", { { "subject_name", "Maths" }, { "audio", "Ep 1" } }));

        // The comparison is exact, so any extra console line fails the row.
        QCOMPARE(m_rig->console.lines(), lines);
    }

    void transportFailureOrUndecodableAnswerFailsTheEvent_data()
    {
        QTest::addColumn<int>("drop");
        QTest::addColumn<QByteArray>("body");
        // The drop mode is stored as int and cast back to ScriptedResponse::Drop in the test.
        QTest::newRow("closed unanswered") << int(ScriptedResponse::Drop::BeforeHeaders) << QByteArray("{}");
        QTest::newRow("cut mid-body")
            << int(ScriptedResponse::Drop::MidBody) << QByteArray(R"({"status":"success"})");
        // The status is fine, but the body is not JSON, so the answer cannot be decoded.
        QTest::newRow("200 with HTML") << int(ScriptedResponse::Drop::None) << QByteArray("<html></html>");
    }

    void transportFailureOrUndecodableAnswerFailsTheEvent()
    {
        QFETCH(int, drop);
        QFETCH(QByteArray, body);
        ScriptedResponse answer = ScriptedResponse::json(body);
        answer.drop = ScriptedResponse::Drop(drop);
        m_rig->respond(endpoint, answer);

        bool failed = false;
        // The event has to fail with a RestError thrown out of awaitTask. Completing normally or
        // throwing anything else leaves `failed` false.
        try {
            awaitTask(Analytics().logEvent("logout"));
        } catch (const RestError &) {
            failed = true;
        }
        QVERIFY(failed);
    }

    void eachEventIsOneRecord()
    {
        awaitTask(RestClient::storeUser("ada@example.org", "41", token, "student"));
        // Each event is awaited before the next is sent, so the three requests arrive in order.
        for (const QString video : { "One", "Two", "Three" })
            awaitTask(
                Analytics().logEvent("WATCH_VIDEO", { { "subject_name", "Physics" }, { "video", video } }));

        const auto requests = m_rig->requestsTo(endpoint);
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].field("video"), QStringLiteral("One"));
        QCOMPARE(requests[2].field("video"), QStringLiteral("Three"));
    }

private:
    // Held by pointer so that init() and cleanup() can build and destroy a rig around each test.
    std::unique_ptr<ApiTestRig> m_rig;
};

QTEST_GUILESS_MAIN(tst_Analytics)
#include "tst_Analytics.moc"
