// A token belongs to the school that issued it: it goes to no other origin, a changed school
// address signs the user out, and a 401 on an authenticated read or write ends the session
// with one plain message and the sign-in screen, keeping what was cached.
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "NavigatorRequests.h"
#include "TestHome.h"

#include "Library/Navigator.h"
#include "Library/RestClient.h"
#include "Library/SessionEnd.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// init stores this token before every test.
const QString token = QStringLiteral("tok-school-7c1");
// The one line a session end prints. The tests expect it exactly once.
const QString ended = QStringLiteral("ERROR: Your session has ended. Please sign in again.");

} // namespace

class tst_SessionEnd : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ApiTestRig> m_rig;

    void signIn() { awaitTask(RestClient::storeUser("ada@example.org", "41", token, "student")); }
    // Signed in means a token is still stored.
    static bool signedIn() { return awaitTask(RestClient::getCurrentToken()).has_value(); }

private slots:
    void initTestCase() { TestHome::identify(); }

    void init()
    {
        m_rig = std::make_unique<ApiTestRig>();
        signIn();
        m_rig->console.clear();
    }

    // Destroys the rig, then signs out, so the next init starts with an empty store before signing
    // in again.
    void cleanup()
    {
        m_rig.reset();
        awaitTask(RestClient::logout());
    }

    // originOf lowercases the host, fills in the scheme's default port, and drops user info and
    // path. It gives an empty string when the URL has no host.
    void originOf_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("origin");
        QTest::newRow("default port") << "https://School.test/crm/api"
                                      << "https://school.test:443";
        QTest::newRow("port given") << "https://school.test:443/crm/api"
                                    << "https://school.test:443";
        QTest::newRow("other port") << "http://127.0.0.1:8080/crm/api"
                                    << "http://127.0.0.1:8080";
        QTest::newRow("user info dropped") << "https://a:b@school.test/x"
                                           << "https://school.test:443";
        QTest::newRow("no host") << "file:///crm/api"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
    }

    void originOf()
    {
        QFETCH(QString, url);
        QTEST(SessionEnd::originOf(QUrl(url)), "origin");
    }

    // The stored token goes only to the rig's origin. Reads and writes to another server carry
    // only "Bearer". Staying signed in shows that sending elsewhere does not count as a session
    // end.
    void tokenGoesOnlyToItsOrigin()
    {
        m_rig->respond("/student/subject-list", ScriptedResponse::json("[]"));
        TestHttpServer elsewhere;
        elsewhere.respond("/crm/api/student/subject-list", ScriptedResponse::json("[]"));

        awaitTask(m_rig->client().authGet("/student/subject-list"));
        awaitTask(RestClient(elsewhere.url(QStringLiteral("/crm/api"))).authGet("/student/subject-list"));
        awaitTask(RestClient(elsewhere.url(QStringLiteral("/crm/api"))).authPost("/student/feedback", {}));

        QCOMPARE(m_rig->requestsTo("/student/subject-list").constFirst().header("Authorization"),
            "Bearer " + token.toUtf8());
        for (const RecordedRequest &request : elsewhere.requests())
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer"));
        QVERIFY(signedIn());
    }

    void changedSchoolAddressSignsOut()
    {
        TestHttpServer otherSchool;
        TestHome::writeSettings(otherSchool.url(QStringLiteral("/crm/api")), m_rig->server.url("/probe"));
        // The spy is made after the settings change yet still sees the screen change, because that
        // change is only emitted when deliverNavigatorRequests runs.
        QSignalSpy screens(Navigator::instance(), &Navigator::replaceAllRequested);

        QVERIFY(!signedIn());
        QVERIFY(m_rig->console.lines().contains(ended));
        QCOMPARE(awaitTask(RestClient::getCurrentUser()).email, std::nullopt);
        deliverNavigatorRequests();
        QCOMPARE(screens.size(), 1);
        QCOMPARE(Navigator::screenName(screens.constFirst().constFirst().toUrl()), QStringLiteral("SignIn"));
    }

    // A token the school no longer takes, on a read, a write, or several reads at once.
    void refusedTokenEndsTheSessionOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read") << "read";
        QTest::newRow("write") << "write";
        QTest::newRow("reads at once") << "reads at once";
    }

    void refusedTokenEndsTheSessionOnce()
    {
        QFETCH(QString, how);
        // A successful read first fills the cache; after that both endpoints answer 401.
        m_rig->respond("/student/my-profile", ScriptedResponse::json(R"({"status":"success","data":{}})"));
        QVERIFY(awaitTask(m_rig->client().authGet("/student/my-profile")).isValid());
        const ScriptedResponse refused = ScriptedResponse::json(R"({"message":"Unauthenticated."})", 401);
        m_rig->respond("/student/my-profile", refused);
        m_rig->respond("/student/feedback", refused);
        QSignalSpy screens(Navigator::instance(), &Navigator::replaceAllRequested);
        m_rig->console.clear();

        if (how == "write") {
            QVERIFY(!awaitTask(m_rig->client().authPost("/student/feedback", {})).isValid());
        } else if (how == "read") {
            QVERIFY(!awaitTask(m_rig->client().authGet("/student/my-profile")).isValid());
        } else {
            // Both tasks are created before either is awaited, so two refused requests are in
            // flight together. Still exactly one message and one screen change must follow.
            const RestClient client = m_rig->client();
            auto first = client.authGet("/student/my-profile");
            auto second = client.authGet("/student/my-profile");
            awaitTask(std::move(first));
            awaitTask(std::move(second));
        }

        QVERIFY(!signedIn());
        QCOMPARE(m_rig->console.startingWith(ended).size(), 1);
        deliverNavigatorRequests();
        QCOMPARE(screens.size(), 1);
        // The cached answers stay: the same account signed in again reads them offline.
        signIn();
        // With no connection the read must come from the cache, so a valid answer shows the cache
        // survived the session end.
        m_rig->connectivity.types = { ConnectionType::None };
        QVERIFY(awaitTask(m_rig->client().authGet("/student/my-profile")).isValid());
    }

    // Nobody is signed in: a 401 is an answer like any other.
    void refusalWhileSignedOutChangesNothing()
    {
        awaitTask(RestClient::logout());
        m_rig->respond("/student/activity/add", ScriptedResponse::json("{}", 401));
        QSignalSpy screens(Navigator::instance(), &Navigator::replaceAllRequested);
        // A 401 while signed out prints no session-end message and asks for no screen change.
        awaitTask(m_rig->client().authPost("/student/activity/add", {}));
        deliverNavigatorRequests();
        QCOMPARE(screens.size(), 0);
        QVERIFY(!m_rig->console.lines().contains(ended));
    }
};

QTEST_MAIN(tst_SessionEnd)
#include "tst_SessionEnd.moc"
