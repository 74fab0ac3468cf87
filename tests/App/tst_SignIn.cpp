/*
 * Drives SignInState end to end against a TestHttpServer on loopback, whose URLs TestHome writes
 * into the settings once in initTestCase so that the app's API base and probe point at it. Each
 * test scripts the sign-in answer and calls signIn(), which fills the fields, awaits the state's
 * task, delivers navigator requests and reads two QSignalSpy objects: the first error dialog text,
 * or the screen of the first replaceAllRequested. init() logs out, clears the request log and
 * restores a student success answer, so every test starts signed out. Results are checked through
 * RestClient's stored user and the requests the server recorded.
 */
#include "AwaitTask.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"
#include "NavigatorRequests.h"
#include "SignInState.h"
#include "StdoutCapture.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QSettings>
#include <QSignalSpy>
#include <QtTest>

// Needed so that connectionProblems_data can use ScriptedResponse as a QTest column type and
// connectionProblems can QFETCH it.
Q_DECLARE_METATYPE(ScriptedResponse)

using namespace std::chrono_literals;

// Sign-in: validation, refusals, storing the user, the "login" event and routing by role,
// against a real HTTP server on loopback.
class TestSignIn : public QObject {
    Q_OBJECT
private:
    // Shared by all tests; an answer registered for a path stays until it is replaced, so a test
    // that overrides one must rely on init() or restore it itself.
    TestHttpServer server;

    // Splices roleMember in front of api_token, so it must carry its own trailing comma; an empty
    // array leaves role out of the answer entirely, as in the "no role" row.
    static ScriptedResponse success(const QByteArray &roleMember)
    {
        return ScriptedResponse::json(R"({"status":"success","data":{)" + roleMember
            + R"("api_token":"tok-123","email":"ana@school.test","user_id":17}})");
    }

    // Runs the sign-in with these fields; returns the error dialog's text, or the screen
    // the navigator was asked for.
    struct Outcome {
        QString error;
        QString screen;
    };
    Outcome signIn(const QString &email, const QString &password)
    {
        SignInState state;
        // Both spies are attached before the task starts, so signals emitted while it runs are
        // caught.
        QSignalSpy errors(&state, &SignInState::showErrorMessage);
        QSignalSpy routes(Navigator::instance(), &Navigator::replaceAllRequested);
        state.setEmail(email);
        state.setPassword(password);
        awaitTask(state.signIn());
        // Called after the task and before the spies are read, so the route request has reached
        // the routes spy.
        deliverNavigatorRequests();
        Outcome outcome;
        // Only the first emission of each spy counts; a field stays an empty QString when its
        // signal never fired, and both can be set when both fired.
        if (!errors.isEmpty())
            outcome.error = errors.first().first().toString();
        if (!routes.isEmpty())
            outcome.screen = Navigator::screenName(routes.first().first().toUrl());
        return outcome;
    }

private slots:
    void initTestCase()
    {
        // A 200 answer on the probe, so the app treats the server as reachable.
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        // The "login" event goes to this path; a success answer here lets sign-in finish on its
        // route.
        server.respond(QStringLiteral("/crm/api/student/activity/add"),
            ScriptedResponse::json(R"({"status":"success"})"));
        TestHome::writeSettings(server.url(QStringLiteral("/crm/api")), server.url(QStringLiteral("/probe")));
    }

    void init()
    {
        // Clears any token a previous test stored, so every test starts signed out.
        awaitTask(RestClient::logout());
        // requestCount() and requestsTo() then see only this test's requests.
        server.clearRequests();
        // Restores the default answer, since refusals, connectionProblems and routesByRole replace
        // it.
        server.respond(QStringLiteral("/crm/api/sign-in"), success(R"("role":"student",)"));
    }

    void validation_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("error");

        // The e-mail is checked first: with both fields empty only its message is shown.
        QTest::newRow("both empty: only the e-mail message") << ""
                                                             << "" << SignInState::emptyEmailText();
        QTest::newRow("no e-mail") << ""
                                   << "secret" << SignInState::emptyEmailText();
        QTest::newRow("no password") << "ana"
                                     << "" << SignInState::emptyPasswordText();
    }

    // Validation fails before any request is sent and before the overlay is shown.
    void validation()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(QString, error);
        QCOMPARE(signIn(email, password).error, error);
        QCOMPARE(server.requestCount(), 0);
        QVERIFY(!LoaderOverlay::instance()->isShown());
    }

    // " " is not empty, so it passes validation and is sent untrimmed, like " pass "; the form
    // fields go out in this order, followed by env and device_id.
    void fieldsAreSentAsTyped()
    {
        QCOMPARE(signIn(QStringLiteral(" "), QStringLiteral(" pass ")).screen, QStringLiteral("MainNav"));
        const QList<RecordedRequest> requests = server.requestsTo(QStringLiteral("/crm/api/sign-in"));
        QCOMPARE(requests.size(), 1);
        const QList<QPair<QString, QString>> expected { { "email", " " }, { "password", " pass " },
            { "env", "android" }, { "device_id", "unknown" } };
        QCOMPARE(requests.first().fields, expected);
        QCOMPARE(requests.first().header("Accept"), QByteArray("application/json"));
    }

    // The invalid-credentials phrase is matched in any case and anywhere in the text, and is then
    // replaced by incorrectCredentialsText(); any other data, a number included, is shown as its
    // text.
    void refusals_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("shown");

        QTest::newRow("phrase in mixed case")
            << QByteArray(R"("Invalid Username Password")") << SignInState::incorrectCredentialsText();
        QTest::newRow("phrase inside a longer text") << QByteArray(R"("Error: INVALID USERNAME PASSWORD.")")
                                                     << SignInState::incorrectCredentialsText();
        QTest::newRow("other text unchanged")
            << QByteArray(R"("Your account is suspended")") << QStringLiteral("Your account is suspended");
        QTest::newRow("a number in its text form") << QByteArray("42") << QStringLiteral("42");
    }

    void refusals()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, shown);
        server.respond(QStringLiteral("/crm/api/sign-in"),
            ScriptedResponse::json(R"({"status":"error","data":)" + data + "}"));
        QCOMPARE(signIn(QStringLiteral("ana"), QStringLiteral("pw")).error, shown);
        // A refused sign-in stores no token.
        QVERIFY(!awaitTask(RestClient::getCurrentToken()));
        QVERIFY(!LoaderOverlay::instance()->isShown());
    }

    // A 500 page, a connection dropped before headers, a non-JSON body and a JSON list without the
    // status envelope all end in the same connection-problem message.
    void connectionProblems_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::newRow("server error page") << ScriptedResponse::html("<h1>oops</h1>", 500);
        QTest::newRow("connection dropped")
            << ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders);
        QTest::newRow("not JSON") << ScriptedResponse::html("<html>maintenance</html>");
        QTest::newRow("a list, no envelope") << ScriptedResponse::json("[]");
    }

    void connectionProblems()
    {
        QFETCH(ScriptedResponse, answer);
        server.respond(QStringLiteral("/crm/api/sign-in"), answer);
        QCOMPARE(
            signIn(QStringLiteral("ana"), QStringLiteral("pw")).error, SignInState::connectionProblemText());
        QVERIFY(!LoaderOverlay::instance()->isShown());
    }

    // Only the exact lowercase "student" leads to MainNav; "Student", "parent" and a missing role
    // lead to ParentDashboard, and a missing role is stored as the text "null".
    void routesByRole_data()
    {
        QTest::addColumn<QByteArray>("roleMember");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("storedRole");

        QTest::newRow("student") << QByteArray(R"("role":"student",)") << "MainNav"
                                 << "student";
        QTest::newRow("Student is a parent") << QByteArray(R"("role":"Student",)") << "ParentDashboard"
                                             << "Student";
        QTest::newRow("parent") << QByteArray(R"("role":"parent",)") << "ParentDashboard"
                                << "parent";
        QTest::newRow("no role") << QByteArray() << "ParentDashboard"
                                 << "null";
    }

    void routesByRole()
    {
        QFETCH(QByteArray, roleMember);
        QFETCH(QString, screen);
        QFETCH(QString, storedRole);
        server.respond(QStringLiteral("/crm/api/sign-in"), success(roleMember));

        QCOMPARE(signIn(QStringLiteral("ana"), QStringLiteral("pw")).screen, screen);

        const StoredUser user = awaitTask(RestClient::getCurrentUser());
        QCOMPARE(user.token, std::optional<QString>(QStringLiteral("tok-123")));
        QCOMPARE(user.email, std::optional<QString>(QStringLiteral("ana@school.test")));
        // The numeric user_id 17 in the answer is stored as the text "17".
        QCOMPARE(user.userId, std::optional<QString>(QStringLiteral("17")));
        QCOMPARE(user.role, std::optional<QString>(storedRole));
        // The "login" event went out after the credentials were stored, carrying them.
        const QList<RecordedRequest> events
            = server.requestsTo(QStringLiteral("/crm/api/student/activity/add"));
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.first().field(QStringLiteral("key")), QStringLiteral("login"));
        QCOMPARE(events.first().field(QStringLiteral("user_id")), QStringLiteral("17"));
        QCOMPARE(events.first().header("Authorization"), QByteArray("Bearer tok-123"));
    }

    // Stores credentials, then removes the role key from QSettings, so the start sees a token
    // without a role.
    void startRoutesWithStoredCredentials()
    {
        awaitTask(RestClient::storeUser(
            QStringLiteral("p@x"), QStringLiteral("3"), QStringLiteral("tok"), QStringLiteral("student")));
        QSettings().remove(QStringLiteral("role")); // a token stored without a role
        SignInState state;
        QSignalSpy routes(Navigator::instance(), &Navigator::replaceAllRequested);
        awaitTask(state.routeIfSignedIn());
        // QTRY_COMPARE polls the event loop, since the route may be requested after the task has
        // finished.
        QTRY_COMPARE(routes.size(), 1);
        QCOMPARE(Navigator::screenName(routes.first().first().toUrl()), QStringLiteral("ParentDashboard"));
    }

    // The "login" event fails, so sign-in reports a connection problem, yet the token stays
    // stored.
    void failedLoginEventKeepsCredentialsForTheNextStart()
    {
        server.respond(QStringLiteral("/crm/api/student/activity/add"),
            ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders));
        QCOMPARE(
            signIn(QStringLiteral("ana"), QStringLiteral("pw")).error, SignInState::connectionProblemText());
        // Restores the event's answer before the next start.
        server.respond(QStringLiteral("/crm/api/student/activity/add"),
            ScriptedResponse::json(R"({"status":"success"})"));
        QVERIFY(awaitTask(RestClient::getCurrentToken()));

        SignInState nextStart;
        QSignalSpy routes(Navigator::instance(), &Navigator::replaceAllRequested);
        awaitTask(nextStart.routeIfSignedIn());
        QTRY_COMPARE(routes.size(), 1);
        // The stored role "student" routes the next start to MainNav without a new sign-in.
        QCOMPARE(Navigator::screenName(routes.first().first().toUrl()), QStringLiteral("MainNav"));
    }

    void signInSignOutSignInAgain()
    {
        // Two full rounds: each sign-in reaches the server, logout returns true and leaves no
        // token.
        for (int round = 0; round < 2; ++round) {
            QCOMPARE(signIn(QStringLiteral("ana"), QStringLiteral("pw")).screen, QStringLiteral("MainNav"));
            QVERIFY(awaitTask(RestClient::logout()));
            QVERIFY(!awaitTask(RestClient::getCurrentToken()));
        }
        QCOMPARE(server.requestsTo(QStringLiteral("/crm/api/sign-in")).size(), 2);
    }

    void overlayCoversTheRequestOnly()
    {
        QSignalSpy overlay(LoaderOverlay::instance(), &LoaderOverlay::shownChanged);
        // The answer is held back 200 ms so that the overlay can be seen while the request is
        // open.
        server.respond(QStringLiteral("/crm/api/sign-in"), [] {
            ScriptedResponse slow = success(R"("role":"student",)");
            slow.delay = 200ms;
            return slow;
        }());
        SignInState state;
        state.setEmail(QStringLiteral("ana"));
        state.setPassword(QStringLiteral("pw"));
        auto task = state.signIn();
        // The overlay is already shown when signIn() returns its task, before the task is awaited.
        QVERIFY(LoaderOverlay::instance()->isShown());
        awaitTask(std::move(task));
        QVERIFY(!LoaderOverlay::instance()->isShown());
        // Exactly one show and one hide: neither the "login" event nor the route shows it again.
        QCOMPARE(overlay.size(), 2);
    }

    void passwordNeverReachesTheConsole()
    {
        const QString password = QStringLiteral("Sup3r-Secret-Pa55");
        StdoutCapture console;
        // A successful and then a failing sign-in; neither may print the password or the token.
        signIn(QStringLiteral("ana"), password);
        server.respond(QStringLiteral("/crm/api/sign-in"), ScriptedResponse::html("<h1>oops</h1>", 500));
        signIn(QStringLiteral("ana"), password);
        QVERIFY(!console.text().contains(password.toUtf8()));
        QVERIFY(!console.text().contains("tok-123"));
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestSignIn)
#include "tst_SignIn.moc"
