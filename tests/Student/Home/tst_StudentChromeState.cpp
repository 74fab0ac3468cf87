/*
 * Checks the student screens' app-bar state: the static status titles and messages for each form
 * and connection, the connection probes behind the icon and the status sheet, and sign-out. A
 * local HTTP server answers both the probe and the activity endpoint. useServer rewrites settings
 * so the API is either this server or an unreachable address, while the probe always stays on this
 * server. Sign-out tests store a user first, then check the stored credentials, the replace-all
 * request to the sign-in screen and, when the server is reachable, the posted logout event. Tests
 * that change the activity answer restore the success answer before they end.
 */
#include "AwaitTask.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"
#include "NavigatorRequests.h"
#include "Student/Home/StudentChromeState.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QSignalSpy>
#include <QtTest>

using Form = StudentChromeState::Form;
using Connection = StudentChromeState::Connection;

// The app-bar chrome of the student screens: what the status sheet says, the probes behind
// the icon and the sheet, and signing out online and offline.
class TestStudentChromeState : public QObject {
    Q_OBJECT
private:
    // Shared by all tests; a scripted response stays in place until it is replaced.
    TestHttpServer server;

    // Only the API origin changes, and the probe address always stays on this server, so a probe
    // can succeed even when the API is unreachable.
    void useServer(bool reachable)
    {
        // Nothing listens on the discard port: every request fails at once.
        const QString origin = reachable ? server.url() : QStringLiteral("http://127.0.0.1:9");
        TestHome::writeSettings(origin + QStringLiteral("/crm/api"), server.url(QStringLiteral("/probe")));
    }

private slots:
    void initTestCase()
    {
        // Sign-out posts its event to this path; tests that script another answer put this one
        // back.
        server.respond(QStringLiteral("/crm/api/student/activity/add"),
            ScriptedResponse::json(R"({"status":"success"})"));
    }

    void statusTexts_data()
    {
        // Each row pairs a form and a connection state with the exact title and message. Plain has
        // no title in any state, and Checking has no title in any form.
        QTest::addColumn<Form>("form");
        QTest::addColumn<Connection>("connection");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");

        QTest::newRow("plain, running") << Form::Plain << Connection::Checking << ""
                                        << "Checking...";
        // Texts are compared character for character, including the Plain online message's
        // punctuation and trailing space.
        QTest::newRow("plain, online") << Form::Plain << Connection::Online << ""
                                       << "Awesome! You're connected. All system go!. ";
        QTest::newRow("plain, offline")
            << Form::Plain << Connection::Offline << ""
            << "Oops! Looks like you're offline. Check your connection, and let's get back on track.";
        QTest::newRow("large, running") << Form::Large << Connection::Checking << ""
                                        << "Checking connection status...";
        QTest::newRow("large, online") << Form::Large << Connection::Online << "Connected"
                                       << "Awesome! You're connected. All systems go!";
        QTest::newRow("large, offline")
            << Form::Large << Connection::Offline << "Offline"
            << "Oops! Looks like you're offline. Check your connection and try again.";
        QTest::newRow("titled, running") << Form::Titled << Connection::Checking << ""
                                         << "Checking connection status...";
        QTest::newRow("titled, online") << Form::Titled << Connection::Online << "Connected!"
                                        << "You're online and all systems are ready to go.";
        QTest::newRow("titled, offline") << Form::Titled << Connection::Offline << "Offline"
                                         << "Please check your connection and try again.";
    }

    void statusTexts()
    {
        QFETCH(Form, form);
        QFETCH(Connection, connection);
        // statusTitleOf and statusMessageOf are static, so no instance and no network are
        // involved.
        QTEST(StudentChromeState::statusTitleOf(form, connection), "title");
        QTEST(StudentChromeState::statusMessageOf(form, connection), "message");
    }

    void probes_data()
    {
        QTest::addColumn<int>("probeStatus");
        QTest::addColumn<Connection>("connection");
        QTest::addColumn<QString>("icon");

        // A 200 from the probe means Online and the wifi icon; a 503 means Offline and wifi_off.
        QTest::newRow("online") << 200 << Connection::Online << "wifi";
        QTest::newRow("offline") << 503 << Connection::Offline << "wifi_off";
    }

    void probes()
    {
        QFETCH(int, probeStatus);
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>", probeStatus));
        useServer(true);
        StudentChromeState chrome;
        // Before any probe, the icon is wifi_find and the message is the Plain checking text.
        QCOMPARE(chrome.iconName(), QStringLiteral("wifi_find"));
        QCOMPARE(chrome.statusMessage(), QStringLiteral("Checking..."));

        chrome.probeForIcon();
        chrome.probeForSheet();
        // The sheet moves to Checking as soon as probeForSheet is called, before any answer
        // arrives.
        QCOMPARE(chrome.sheetConnection(), Connection::Checking);
        // Both probes are waited out separately, and only then is the sheet's result compared with
        // the row.
        QTRY_VERIFY(chrome.iconConnection() != Connection::Checking);
        QTRY_VERIFY(chrome.sheetConnection() != Connection::Checking);
        QTEST(chrome.sheetConnection(), "connection");
        QTEST(chrome.iconName(), "icon");
    }

    // The icon does not keep saying offline once a probe made elsewhere (here the device
    // status sheet's) finds the network back.
    void iconFollowsTheNewestProbe()
    {
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>", 503));
        useServer(true);
        StudentChromeState chrome;
        chrome.probeForIcon();
        QTRY_COMPARE(chrome.iconName(), QStringLiteral("wifi_off"));

        // The probe now answers 200, and only the sheet probes again.
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        chrome.probeForSheet();

        QTRY_COMPARE(chrome.sheetConnection(), Connection::Online);
        // There is no wait here: once the sheet sees Online, the icon must already show wifi.
        QCOMPARE(chrome.iconName(), QStringLiteral("wifi"));
    }

    void signOut_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("signedOut");

        QTest::newRow("online: credentials go, sign-in replaces the stack") << true << true;
        // The student asked to leave: an unreachable server does not keep the account open.
        QTest::newRow("offline: signed out all the same") << false << true;
    }

    void signOut()
    {
        QFETCH(bool, reachable);
        QFETCH(bool, signedOut);
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        useServer(reachable);
        // Storing a user with an email and a token gives logout credentials to remove and gives
        // the event an email to send.
        awaitTask(RestClient::storeUser(QStringLiteral("ana@school.test"), QStringLiteral("17"),
            QStringLiteral("tok-1"), QStringLiteral("student")));
        // Cleared after the user is stored, so only requests made by sign-out are counted.
        server.clearRequests();
        QSignalSpy replaced(Navigator::instance(), &Navigator::replaceAllRequested);

        StudentChromeState chrome;
        // logout() is expected to report true whether or not the API can be reached.
        QCOMPARE(awaitTask(chrome.logout()), signedOut);
        deliverNavigatorRequests();

        const StoredUser user = awaitTask(RestClient::getCurrentUser());
        // The token and the email are both gone after signing out.
        QCOMPARE(!user.token.has_value(), signedOut);
        QCOMPARE(!user.email.has_value(), signedOut);
        QCOMPARE(replaced.size(), signedOut ? 1 : 0);
        if (signedOut)
            QCOMPARE(Navigator::screenName(replaced.first().first().toUrl()), QStringLiteral("SignIn"));
        // Only the reachable case can record the event, because in the other case the API points
        // away from this server.
        if (reachable) {
            const QList<RecordedRequest> events
                = server.requestsTo(QStringLiteral("/crm/api/student/activity/add"));
            QCOMPARE(events.size(), 1);
            // Posted before the credentials were removed, so it still names the student.
            QCOMPARE(events.first().field(QStringLiteral("key")), QStringLiteral("logout"));
            QCOMPARE(events.first().field(QStringLiteral("email")), QStringLiteral("ana@school.test"));
        }
    }

    // The event's answer is not read: any JSON value, bare ones included, lets sign-out finish.
    void signOutFinishesOnBareAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("true") << QByteArray("true");
        QTest::newRow("number") << QByteArray("1");
        QTest::newRow("string") << QByteArray("\"ok\"");
        QTest::newRow("null") << QByteArray("null");
    }

    void signOutFinishesOnBareAnswers()
    {
        QFETCH(QByteArray, answer);
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        server.respond(QStringLiteral("/crm/api/student/activity/add"), ScriptedResponse::json(answer));
        useServer(true);
        awaitTask(RestClient::storeUser(QStringLiteral("ana@school.test"), QStringLiteral("17"),
            QStringLiteral("tok-1"), QStringLiteral("student")));
        QSignalSpy replaced(Navigator::instance(), &Navigator::replaceAllRequested);

        StudentChromeState chrome;
        // Sign-out succeeds for each bare answer, and the token is cleared.
        QVERIFY(awaitTask(chrome.logout()));

        QVERIFY(!awaitTask(RestClient::getCurrentToken()));
        // The replace-all request is waited for here instead of being delivered explicitly.
        QTRY_COMPARE(replaced.size(), 1);
        // Puts the success answer back for the tests that follow.
        server.respond(QStringLiteral("/crm/api/student/activity/add"),
            ScriptedResponse::json(R"({"status":"success"})"));
    }

    void signOutOfAClosedScreenDoesNotNavigate()
    {
        // A 200 ms delay keeps the logout event in flight while the state object is deleted.
        server.respond(QStringLiteral("/crm/api/student/activity/add"), [] {
            ScriptedResponse slow = ScriptedResponse::json(R"({"status":"success"})");
            slow.delay = std::chrono::milliseconds(200);
            return slow;
        }());
        useServer(true);
        QSignalSpy replaced(Navigator::instance(), &Navigator::replaceAllRequested);
        auto *chrome = new StudentChromeState;
        QCoro::Task<bool> running = chrome->logout();
        // The object is deleted while its logout task is still pending; the task itself is kept
        // and awaited.
        delete chrome;
        // The task still completes with true, yet no navigation is requested for the deleted
        // screen.
        QVERIFY(awaitTask(std::move(running)));
        deliverNavigatorRequests();
        QCOMPARE(replaced.size(), 0);
        server.respond(QStringLiteral("/crm/api/student/activity/add"),
            ScriptedResponse::json(R"({"status":"success"})"));
    }
};

QTEST_GUILESS_MAIN(TestStudentChromeState)
#include "tst_StudentChromeState.moc"
