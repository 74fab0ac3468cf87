// Authenticated reads: the connectivity probe, the response cache and their console lines,
// against a real HTTP server on loopback.
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "TestHome.h"

#include "Library/CachedAnswerAge.h"
#include "Library/FileCache.h"
#include "Library/ResponseCache.h"
#include "Library/RestClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// Lets a QSet<ConnectionType> be a data column read by QFETCH.
Q_DECLARE_METATYPE(QSet<ConnectionType>)

namespace {

const QString token = QStringLiteral("tok-cache-5d1e");

// Expected bodies are parsed the same way so they compare with the QVariant that authGet gives.
QVariant json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).toVariant();
}

} // namespace

class tst_ResponseCache : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestHome::identify(); }

    // Each test gets a fresh rig and server; the signed-in user and a cleared console mean only
    // the test's own lines are counted.
    void init()
    {
        m_rig = std::make_unique<ApiTestRig>();
        // Only requests with a token get data; the file cache's own download (no headers)
        // gets what a real server would give it.
        m_rig->server.setHandler([this](const RecordedRequest &request) {
            // Any token starting "tok-" passes, so Ada's and Bea's both get data; a request with
            // no such header gets the 401 answer.
            if (!request.header("Authorization").startsWith("Bearer tok-"))
                return ScriptedResponse::json(R"({"status":"error","message":"Unauthenticated."})", 401);
            // A path with no scripted answer gets a 404 page rather than data.
            return m_answers.value(request.path, ScriptedResponse::html("<h1>Not Found</h1>", 404));
        });
        awaitTask(RestClient::storeUser("ada@example.org", "41", token, "student"));
        m_rig->console.clear();
    }

    // The probe timeout and the file cache's clock are shared beyond a single test, so both are
    // put back before the next one; logging out leaves no user for the next init.
    void cleanup()
    {
        RestClient::setProbeTimeout(RestClient::defaultProbeTimeout);
        FileCache::instance().setClock([] { return QDateTime::currentDateTimeUtc(); });
        m_answers.clear();
        m_rig.reset();
        awaitTask(RestClient::logout());
    }

    // Probing happens only when some type can reach the internet: None, Bluetooth, Vpn or an empty
    // set skip it, and Bluetooth alongside Wifi still probes.
    void connectionTypesDecideWhetherToProbe_data()
    {
        QTest::addColumn<QSet<ConnectionType>>("types");
        QTest::addColumn<bool>("probed");
        using enum ConnectionType;
        QTest::newRow("none") << QSet { None } << false;
        QTest::newRow("bluetooth") << QSet { Bluetooth } << false;
        QTest::newRow("vpn") << QSet { Vpn } << false;
        QTest::newRow("bluetooth and vpn") << QSet { Bluetooth, Vpn } << false;
        QTest::newRow("nothing at all") << QSet<ConnectionType> {} << false;
        QTest::newRow("mobile") << QSet { Mobile } << true;
        QTest::newRow("wifi") << QSet { Wifi } << true;
        QTest::newRow("ethernet") << QSet { Ethernet } << true;
        QTest::newRow("other") << QSet { Other } << true;
        QTest::newRow("bluetooth and wifi") << QSet { Bluetooth, Wifi } << true;
    }

    void connectionTypesDecideWhetherToProbe()
    {
        QFETCH(QSet<ConnectionType>, types);
        QFETCH(bool, probed);
        m_rig->connectivity.types = types;

        // With no probe the check reports offline without any request.
        const bool online = awaitTask(m_rig->client().checkInternetConnection());

        QCOMPARE(online, probed);
        const auto probes = m_rig->server.requestsTo("/probe");
        QCOMPARE(probes.size(), probed ? 1 : 0);
        if (probed) {
            QCOMPARE(probes.first().method, QByteArray("GET"));
            QCOMPARE(probes.first().header("Accept"), QByteArray("text/html"));
        }
    }

    // Only a 200 counts as online; 503 and 204 count as offline with no failure line, while a
    // connection closed before any headers counts as online and is logged as a failed test.
    void probeAnswerDecides_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("drop");
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("failureLine");
        const int none = int(ScriptedResponse::Drop::None);
        QTest::newRow("200") << 200 << none << true << false;
        QTest::newRow("503") << 503 << none << false << false;
        // 204 is a success status but still counts as offline: only 200 passes.
        QTest::newRow("204") << 204 << none << false << false;
        QTest::newRow("closed unanswered")
            << 200 << int(ScriptedResponse::Drop::BeforeHeaders) << true << true;
    }

    void probeAnswerDecides()
    {
        QFETCH(int, status);
        QFETCH(int, drop);
        QFETCH(bool, online);
        QFETCH(bool, failureLine);
        ScriptedResponse probe = ScriptedResponse::html("<html></html>", status);
        probe.drop = ScriptedResponse::Drop(drop);
        m_rig->server.respond("/probe", probe);

        QCOMPARE(awaitTask(m_rig->client().checkInternetConnection()), online);
        QCOMPARE(m_rig->console.has("Internet connectivity test failed: "), failureLine);
    }

    void unreachableProbeCountsAsOnline()
    {
        // The server is destroyed as the lambda returns, so its probe URL points at a port no
        // server of the test is on any more; the read still goes through and the failure is
        // logged.
        const QString deadProbe = [] {
            TestHttpServer gone;
            return gone.url("/probe");
        }();
        // Settings now name the rig's base URL and that dead probe address.
        TestHome::writeSettings(m_rig->baseUrl(), deadProbe);
        serve("/student/subject-list", R"({"status":"success","data":[1]})");

        const QVariant result = awaitTask(m_rig->client().authGet("/student/subject-list"));

        QCOMPARE(result, json(R"({"status":"success","data":[1]})"));
        QVERIFY(m_rig->console.has("Internet connectivity test failed: "));
    }

    // The default that cleanup restores.
    void probeWaitsFiveSecondsByDefault() { QCOMPARE(RestClient::probeTimeout(), 5000ms); }

    // 400 ms against an 8 s delay: an elapsed time between 0.4 and 4 s shows the client gave up at
    // its own timeout, and the line gives 400 ms as "0.4 seconds".
    void probeThatNeverAnswersGivesUpAtItsTimeout()
    {
        // The default is five seconds; a shorter one keeps this test quick.
        RestClient::setProbeTimeout(400ms);
        ScriptedResponse stuck = ScriptedResponse::html("<html></html>");
        stuck.delay = 8s;
        m_rig->server.respond("/probe", stuck);
        serve("/student/my-profile", R"({"status":"success","data":{"name":"Ada"}})");
        QElapsedTimer clock;
        // Started just before the read, so the probe's wait is inside the measured time.
        clock.start();

        const QVariant result = awaitTask(m_rig->client().authGet("/student/my-profile"));

        QVERIFY2(
            clock.elapsed() >= 400 && clock.elapsed() < 4000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(result.toMap().value("data").toMap().value("name").toString(), QStringLiteral("Ada"));
        QCOMPARE(m_rig->console.startingWith("Internet connectivity test failed: ").value(0),
            QStringLiteral("Internet connectivity test failed: no answer within 0.4 seconds"));
        // Waited for, since the write finishes on the file cache's thread.
        QTRY_VERIFY(m_rig->console.has("Response cached successfully for /student/my-profile"));
        // The profile was asked for exactly once despite the probe's failure.
        QCOMPARE(m_rig->requestsTo("/student/my-profile").size(), 1);
    }

    void failingConnectivityQueryCountsAsOnline()
    {
        // Leaves no scripted types, so the connectivity query fails; the client then treats itself
        // as online and reads live, logging the error as its first line.
        m_rig->connectivity.types.reset();
        serve("/student/podcast-list", "[]");

        const QVariant result = awaitTask(m_rig->client().authGet("/student/podcast-list"));

        QCOMPARE(result, QVariant(QVariantList {}));
        QCOMPARE(m_rig->console.lines().value(0),
            QStringLiteral("Error checking connectivity: connectivity service unavailable"));
        QCOMPARE(m_rig->requestsTo("/student/podcast-list").size(), 1);
    }

    void platformConnectivityAnswersOrFailsCleanly()
    {
        // Whatever this machine has (NetworkManager, glib or nothing), the query either maps
        // to connection types or takes the "cannot tell" path; it never throws past the client.
        ConnectivitySource::setCurrent(nullptr);
        // The platform source is used only for this call; the scripted one is restored before the
        // console is read.
        const bool online = awaitTask(m_rig->client().checkInternetConnection());
        ConnectivitySource::setCurrent(&m_rig->connectivity);

        const bool couldNotTell = m_rig->console.has("Error checking connectivity: ");
        const bool probed = !m_rig->server.requestsTo("/probe").isEmpty();
        // Being unable to tell must mean online; otherwise the answer came either from a probe or
        // from a set of types that skips probing.
        QVERIFY(couldNotTell || probed || !online);
        QVERIFY(!(couldNotTell && !online));
    }

    // Rows cover an object, a list after leading white space and a mix of number forms, each
    // expected back unchanged.
    void liveAnswerIsCachedAndServedOffline_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("object") << QByteArray(R"({"status":"success","data":[{"id":3,"title":"Algebra"}]})");
        QTest::newRow("empty list after white space") << QByteArray(" \n\t[]");
        QTest::newRow("number forms kept") << QByteArray(R"({"a":25.0,"b":17,"c":72.5})");
    }

    void liveAnswerIsCachedAndServedOffline()
    {
        QFETCH(QByteArray, body);
        serve("/student/subject-list", body);

        const QVariant live = awaitTask(m_rig->client().authGet("/student/subject-list"));
        QCOMPARE(live, json(body));
        // Written on the file cache's own thread: the line comes once the write is done.
        QTRY_COMPARE(
            m_rig->console.lines(), QStringList { "Response cached successfully for /student/subject-list" });

        // None skips the probe, so the second read goes straight to the store: no console line and
        // no second request, and the one probe counted came from the live read.
        m_rig->connectivity.types = { ConnectionType::None };
        m_rig->console.clear();
        const QVariant offline = awaitTask(m_rig->client().authGet("/student/subject-list"));

        QCOMPARE(offline, live);
        QVERIFY(m_rig->console.lines().isEmpty());
        QCOMPARE(m_rig->requestsTo("/student/subject-list").size(), 1);
        QCOMPARE(m_rig->server.requestsTo("/probe").size(), 1);
    }

    // The live answer is filed on the file cache's own thread; an offline read that comes
    // straight after it still finds it, and only for the account it was read for.
    void offlineReadStraightAfterTheLiveOneFindsIt()
    {
        serve("/student/my-profile", R"({"status":"success","data":{"name":"Ada"}})");
        // The offline read follows the live one without waiting for the cache write.
        const QVariant live = awaitTask(m_rig->client().authGet("/student/my-profile"));
        m_rig->connectivity.types = { ConnectionType::None };
        QCOMPARE(awaitTask(m_rig->client().authGet("/student/my-profile")), live);

        awaitTask(RestClient::logout());
        awaitTask(RestClient::storeUser("bea@example.org", "42", "tok-bea-91", "student"));
        // Bea's entry is empty, so her offline read gives null.
        QVERIFY(!awaitTask(m_rig->client().authGet("/student/my-profile")).isValid());
        // Ada is stored again without a sign-out in between and finds her entry still there.
        awaitTask(RestClient::storeUser("ada@example.org", "41", token, "student"));
        QCOMPARE(awaitTask(m_rig->client().authGet("/student/my-profile")), live);
    }

    void bluetoothOnlyReadsTheCacheWithoutProbing_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::newRow("cached") << true;
        QTest::newRow("nothing cached") << false;
    }

    // Bluetooth alone counts as offline without a probe, so the read goes only to the store.
    void bluetoothOnlyReadsTheCacheWithoutProbing()
    {
        QFETCH(bool, cached);
        serve("/student/subject-list", R"({"status":"success","data":[]})");
        if (cached)
            readAndStore("/student/subject-list");
        // Cleared after the seeding read so only this read's requests and lines are counted.
        m_rig->server.clearRequests();
        m_rig->console.clear();
        m_rig->connectivity.types = { ConnectionType::Bluetooth };

        const QVariant result = awaitTask(m_rig->client().authGet("/student/subject-list"));

        QVERIFY(m_rig->server.requestsTo("/probe").isEmpty());
        if (cached) {
            // The stored answer comes back and nothing at all reaches the server, not even a
            // probe.
            QCOMPARE(result, json(R"({"status":"success","data":[]})"));
            QVERIFY(m_rig->server.requests().isEmpty());
            return;
        }
        QVERIFY(!result.isValid());
        // The offline path reads the store only: no download of the address without a token.
        QVERIFY(m_rig->server.requests().isEmpty());
        QCOMPARE(m_rig->console.lines(), QStringList { "No cached data available" });
    }

    // A 200 answer that is no JSON object or list (a captive portal's page, a bare value, a
    // cut-off body) is a failed read: it is reported, never stored, and the last good answer
    // is given at once, with its age on the app bar; offline it still comes back too.
    void onlyGoodAnswersReplaceTheCachedOne_data()
    {
        // Rows pair each bad body with the start of the line it prints: bodies that are not JSON,
        // one that parses to neither object nor list, and ones cut off or followed by extra text.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("line");
        const QString notJson = QStringLiteral("Response is not valid JSON (likely HTML error page)");
        QTest::newRow("portal page") << QByteArray("<!DOCTYPE html><html><body>Login</body></html>")
                                     << notJson;
        QTest::newRow("bare true") << QByteArray(
            "true") << "Response not cached for /student/exam/average-scores: neither an object nor a list";
        QTest::newRow("unquoted word") << QByteArray("success") << notJson;
        QTest::newRow("empty") << QByteArray() << notJson;
        QTest::newRow("cut object") << QByteArray("{\"status\":\"succ") << "JSON decode error: ";
        QTest::newRow("two objects") << QByteArray("{}{}") << "JSON decode error: ";
        QTest::newRow("number then text") << QByteArray("42 ok") << "JSON decode error: ";
    }

    void onlyGoodAnswersReplaceTheCachedOne()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, line);
        const QByteArray good = R"({"status":"success","data":[{"average":71.5}]})";
        serve("/student/exam/average-scores", good);
        // The good answer is filed and awaited before the bad one is served.
        QCOMPARE(readAndStore("/student/exam/average-scores"), json(good));
        serve("/student/exam/average-scores", body);
        m_rig->console.clear();

        // With exactly one console line, e.g. for "two objects" one starting "JSON decode error:
        // ".
        QCOMPARE(awaitTask(m_rig->client().authGet("/student/exam/average-scores")), json(good));
        QCOMPARE(m_rig->console.lines().size(), 1);
        QVERIFY2(m_rig->console.lines().first().startsWith(line), qPrintable(m_rig->console.lines().first()));
        // The age on the app bar is marked offline because the answer shown is the stored one.
        QVERIFY(CachedAnswerAge::instance()->offline());

        m_rig->connectivity.types = { ConnectionType::None };
        // Offline the same stored answer still comes back, so the bad one did not replace it.
        QCOMPARE(awaitTask(m_rig->client().authGet("/student/exam/average-scores")), json(good));
    }

    // With nothing stored, such an answer gives null, and nothing is fetched to make up for it.
    void answerThatIsNoJsonWithNothingStoredIsNull()
    {
        serve("/student/my-profile", "<!DOCTYPE html><html><body>Sign in to the Wi-Fi</body></html>");

        // Nothing is stored, so the failed read gives null.
        QVERIFY(!awaitTask(m_rig->client().authGet("/student/my-profile")).isValid());

        QCOMPARE(
            m_rig->console.lines(), QStringList { "Response is not valid JSON (likely HTML error page)" });
        // The single request carried the token; no second fetch followed.
        QCOMPARE(m_rig->requestsTo("/student/my-profile").size(), 1);
        QVERIFY(m_rig->requestsTo("/student/my-profile").first().hasHeader("Authorization"));
    }

    void otherStatusLeavesTheCacheAsItWas_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        QTest::newRow("404") << 404 << "HTTP 404: Not Found";
        QTest::newRow("500") << 500 << "HTTP 500: Internal Server Error";
        QTest::newRow("204") << 204 << "HTTP 204: No Content";
    }

    void otherStatusLeavesTheCacheAsItWas()
    {
        QFETCH(int, status);
        QFETCH(QString, line);
        serve("/student/tutorials/3", "[1]");
        readAndStore("/student/tutorials/3");
        // Replaces the scripted answer with this status; 204 gets an empty body, the others a
        // small HTML page.
        m_answers["/crm/api/student/tutorials/3"]
            = ScriptedResponse::html(status == 204 ? "" : "<h1>Oops</h1>", status);
        m_rig->console.clear();

        // A non-200 status gives null live, printing "HTTP <status>: <reason>", e.g. "HTTP 404:
        // Not Found".
        QVERIFY(!awaitTask(m_rig->client().authGet("/student/tutorials/3")).isValid());
        QCOMPARE(m_rig->console.lines(), QStringList { line });

        m_rig->connectivity.types = { ConnectionType::None };
        // The stored "[1]" survives the failed read.
        QCOMPARE(awaitTask(m_rig->client().authGet("/student/tutorials/3")), json("[1]"));
    }

    void failedRequestFallsBackToTheCache_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<int>("drop");
        // Rows cross a stored or empty entry with a connection closed before headers or reset
        // during the body.
        const int before = int(ScriptedResponse::Drop::BeforeHeaders);
        const int midBody = int(ScriptedResponse::Drop::MidBody);
        QTest::newRow("cached, closed unanswered") << true << before;
        QTest::newRow("cached, reset mid-body") << true << midBody;
        QTest::newRow("nothing cached, closed unanswered") << false << before;
        QTest::newRow("nothing cached, reset mid-body") << false << midBody;
    }

    void failedRequestFallsBackToTheCache()
    {
        QFETCH(bool, cached);
        QFETCH(int, drop);
        const QByteArray good = R"({"status":"success","data":[{"id":1},{"id":2},{"id":3}]})";
        // Served first so readAndStore can file the good body when the row wants it stored.
        serve("/parent/subscriptions", good);
        if (cached)
            readAndStore("/parent/subscriptions");
        // The same good body, broken off at the chosen point.
        ScriptedResponse broken = ScriptedResponse::json(good);
        broken.drop = ScriptedResponse::Drop(drop);
        m_answers["/crm/api/parent/subscriptions"] = broken;
        m_rig->console.clear();

        const QVariant result = awaitTask(m_rig->client().authGet("/parent/subscriptions"));

        // Exactly one "Network request error: " line, and never the "No cached data available"
        // line, even with nothing stored.
        QCOMPARE(m_rig->console.startingWith("Network request error: ").size(), 1);
        QVERIFY(!m_rig->console.has("No cached data available"));
        if (cached)
            QCOMPARE(result, json(good));
        else
            QVERIFY(!result.isValid());
    }

    void entriesExpireAfterThirtyDays_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<bool>("served");
        // 29 and 31 days lie either side of the thirty-day limit.
        QTest::newRow("29 days") << 29 << true;
        QTest::newRow("31 days") << 31 << false;
    }

    void entriesExpireAfterThirtyDays()
    {
        QFETCH(int, days);
        QFETCH(bool, served);
        serve("/student/subject-list", "[5]");
        // The live read files [5] with the real clock's time.
        awaitTask(m_rig->client().authGet("/student/subject-list"));
        const QDateTime later = QDateTime::currentDateTimeUtc().addDays(days);
        // The cache's clock is moved forward instead of waiting; cleanup puts the real clock back.
        FileCache::instance().setClock([later] { return later; });
        m_rig->connectivity.types = { ConnectionType::None };

        const QVariant result = awaitTask(m_rig->client().authGet("/student/subject-list"));

        QCOMPARE(result.isValid(), served);
        // An expired entry reads as nothing cached, which ends the console lines.
        if (served)
            QCOMPARE(result, json("[5]"));
        else
            QCOMPARE(m_rig->console.lines().last(), QStringLiteral("No cached data available"));
        // An expired entry is not fetched again by the offline path.
        QCOMPARE(m_rig->requestsTo("/student/subject-list").size(), 1);
    }

    void endpointsDifferingByIdAreCachedApart()
    {
        serve("/student/tutorials/3", R"({"data":"three"})");
        serve("/student/tutorials/4", R"({"data":"four"})");
        awaitTask(m_rig->client().authGet("/student/tutorials/3"));
        awaitTask(m_rig->client().authGet("/student/tutorials/4"));
        m_rig->connectivity.types = { ConnectionType::None };

        // Each id is a separate entry, so the offline reads give "three" and "four" apart.
        QCOMPARE(awaitTask(m_rig->client().authGet("/student/tutorials/3")).toMap().value("data"),
            QVariant("three"));
        QCOMPARE(awaitTask(m_rig->client().authGet("/student/tutorials/4")).toMap().value("data"),
            QVariant("four"));
    }

    void accountsNeverSeeEachOthersAnswers()
    {
        serve("/student/my-profile", R"({"data":{"name":"Ada"}})");
        awaitTask(m_rig->client().authGet("/student/my-profile"));

        // Bea signs in on the same computer and reads offline: Ada's profile is not hers.
        awaitTask(RestClient::logout());
        awaitTask(RestClient::storeUser("bea@example.org", "42", "tok-bea-91", "student"));
        m_rig->connectivity.types = { ConnectionType::None };
        QVERIFY(!awaitTask(m_rig->client().authGet("/student/my-profile")).isValid());

        // Her own answer goes to her own entry.
        m_rig->connectivity.types = { ConnectionType::Ethernet };
        serve("/student/my-profile", R"({"data":{"name":"Bea"}})");
        awaitTask(m_rig->client().authGet("/student/my-profile"));

        // Ada, signed in again, gets hers back; so does Bea.
        m_rig->connectivity.types = { ConnectionType::None };
        awaitTask(RestClient::storeUser("ada@example.org", "41", token, "student"));
        // No sign-out before switching: the cached entries depend only on the stored account.
        QCOMPARE(
            awaitTask(m_rig->client().authGet("/student/my-profile")), json(R"({"data":{"name":"Ada"}})"));
        awaitTask(RestClient::storeUser("bea@example.org", "42", "tok-bea-91", "student"));
        QCOMPARE(
            awaitTask(m_rig->client().authGet("/student/my-profile")), json(R"({"data":{"name":"Bea"}})"));
    }

    // An answer still on its way across a sign-out and another sign-in belongs to the
    // account that asked: it is filed under neither, and never shown to the next one.
    // (Its "account changed" guard is the one that holds when no connection is dropped.)
    void answerInFlightAcrossAccountsIsNotCached()
    {
        ScriptedResponse slow = ScriptedResponse::json(R"({"data":{"name":"Ada"}})");
        slow.delay = 300ms;
        // The 300 ms delay keeps the answer in flight while the account changes.
        m_answers[ApiTestRig::path("/student/my-profile")] = slow;
        const RestClient client = m_rig->client();
        // Started without awaiting, so the request runs while the test signs out and in.
        QCoro::Task<QVariant> running = client.authGet("/student/my-profile");
        // Waits until the request reached the server, so the sign-out happens after it was sent.
        QTRY_COMPARE(m_rig->requestsTo("/student/my-profile").size(), 1);

        awaitTask(RestClient::logout());
        awaitTask(RestClient::storeUser("bea@example.org", "42", "tok-bea-91", "student"));
        // The task finishes under Bea's account whatever it returned.
        awaitTask(std::move(running));
        // Sign-out drops the school's connections, which may cut the answer off; either way it
        // is filed under nobody.
        QVERIFY2(!m_rig->console.has("Response cached successfully"),
            qPrintable(m_rig->console.lines().join(u'\n')));

        m_rig->connectivity.types = { ConnectionType::None };
        // Neither Bea nor Ada finds the in-flight answer offline.
        QVERIFY(!awaitTask(m_rig->client().authGet("/student/my-profile")).isValid());
        awaitTask(RestClient::storeUser("ada@example.org", "41", token, "student"));
        QVERIFY(!awaitTask(m_rig->client().authGet("/student/my-profile")).isValid());
    }

    void cacheKeyNamesTheAccountOnlyByAHash()
    {
        const QString base = m_rig->baseUrl();
        // A key is base URL, endpoint, "#account=" and 32 hex digits, with neither the email nor
        // the token in it, and it stays a URL whose fragment holds the account part.
        const QString ada = ResponseCache::keyFor(base, "/student/subject-list");
        QVERIFY(ada.startsWith(base + "/student/subject-list#account="));
        QVERIFY(QRegularExpression("#account=[0-9a-f]{32}$").match(ada).hasMatch());
        QVERIFY(!ada.contains("ada@example.org") && !ada.contains(token));
        QCOMPARE(QUrl(ada).adjusted(QUrl::RemoveFragment).toString(), base + "/student/subject-list");

        awaitTask(RestClient::storeUser("bea@example.org", "42", "tok-bea-91", "student"));
        // Another account gives another key; Ada with a new token gives the same key back, so the
        // hash follows the account, not the token.
        QVERIFY(ResponseCache::keyFor(base, "/student/subject-list") != ada);
        awaitTask(RestClient::storeUser("ada@example.org", "41", "a-new-token", "student"));
        QCOMPARE(ResponseCache::keyFor(base, "/student/subject-list"), ada);
    }

    void slowAndLargeAnswersAreCachedWhole_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pieceSize");
        // 2048 bytes in 64-byte pieces 5 ms apart means 32 pieces over about 160 ms; the second
        // row sends 7 MB at once (pieceSize 0).
        QTest::newRow("dripping, 2 KB in 64-byte pieces") << 2048 << 64;
        QTest::newRow("7 MB at once, under the cap") << 7 * 1024 * 1024 << 0;
    }

    void slowAndLargeAnswersAreCachedWhole()
    {
        QFETCH(int, size);
        QFETCH(int, pieceSize);
        // A one-string JSON list, so the string's length checks the whole body arrived.
        ScriptedResponse answer = ScriptedResponse::json("[\"" + QByteArray(size, 'x') + "\"]");
        answer.pieceSize = pieceSize;
        answer.pieceInterval = 5ms;
        m_answers["/crm/api/student/podcasts/information/9"] = answer;

        const QVariant live = awaitTask(m_rig->client().authGet("/student/podcasts/information/9"));
        QCOMPARE(live.toList().value(0).toString().size(), size);

        m_rig->connectivity.types = { ConnectionType::None };
        // The offline read returns the whole body, not the part that came first.
        QCOMPARE(awaitTask(m_rig->client().authGet("/student/podcasts/information/9")), live);
    }

private:
    // A live read whose answer is filed, its console line printed, before the test goes on:
    // the file cache writes on a thread of its own.
    QVariant readAndStore(const QString &endpoint)
    {
        const QVariant value = awaitTask(m_rig->client().authGet(endpoint));
        // Blocks until the file cache's thread has finished writing, then delivers posted events
        // so its console line has arrived.
        FileCache::instance().waitForWrites();
        QCoreApplication::sendPostedEvents();
        return value;
    }

    void serve(const QString &endpoint, const QByteArray &body)
    {
        // Scripts a 200 JSON answer under the server path ApiTestRig::path gives for the endpoint.
        m_answers[ApiTestRig::path(endpoint)] = ScriptedResponse::json(body);
    }

    // Made anew in init and reset in cleanup.
    std::unique_ptr<ApiTestRig> m_rig;
    // Read by the handler on each request, so answers set after init take effect.
    QHash<QString, ScriptedResponse> m_answers;
};

QTEST_GUILESS_MAIN(tst_ResponseCache)
#include "tst_ResponseCache.moc"
