// Authenticated reads on networks that half work, against a real HTTP server on loopback: a
// school that takes the request and stays silent, one that trickles, one that refuses; and
// how the screens' fetches come back to live answers once the network does.
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "TestHome.h"

#include "Library/CachedAnswerAge.h"
#include "Library/Clock.h"
#include "Library/Fetch.h"
#include "Library/FileCache.h"
#include "Library/Reconnection.h"
#include "Library/RestClient.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString endpoint = QStringLiteral("/student/subject-list");
const QByteArray stored = R"({"status":"success","data":[{"id":1,"title":"Stored"}]})";
const QByteArray fresh = R"({"status":"success","data":[{"id":2,"title":"Fresh"}]})";

QVariant json(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).toVariant();
}

ScriptedResponse silentFor(std::chrono::milliseconds delay, const QByteArray &body = fresh)
{
    ScriptedResponse answer = ScriptedResponse::json(body);
    answer.delay = delay;
    return answer;
}

} // namespace

class tst_HalfWorkingNetwork : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestHome::identify(); }

    void init()
    {
        m_rig = std::make_unique<ApiTestRig>();
        awaitTask(RestClient::storeUser("ada@example.org", "41", "tok-half-3", "student"));
        // Waiting the default five seconds out would make each test slow; the rule is the same.
        RestClient::setFirstByteTimeout(300ms);
    }

    void cleanup()
    {
        RestClient::setFirstByteTimeout(RestClient::defaultFirstByteTimeout);
        Reconnection::instance()->setRetrying(false);
        m_rig.reset();
        awaitTask(RestClient::logout());
    }

    void firstByteWaitIsFiveSecondsByDefault() { QCOMPARE(RestClient::defaultFirstByteTimeout, 5000ms); }

    // A school that takes the request and says nothing: the stored copy comes once the wait
    // is over, with its age; the request goes on, and its late answer is stored and handed
    // to the next read, which asks the school nothing more.
    void silentSchoolShowsTheStoredCopyThenItsLateAnswer()
    {
        storeLive(stored);
        m_rig->respond(endpoint, silentFor(1500ms));
        QSignalSpy cameBack(Reconnection::instance(), &Reconnection::cameBack);
        QElapsedTimer clock;
        clock.start();

        QCOMPARE(awaitTask(m_rig->client().authGet(endpoint)), json(stored));

        QVERIFY2(
            clock.elapsed() >= 300 && clock.elapsed() < 1200, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(CachedAnswerAge::instance()->offline());
        QVERIFY(m_rig->console.has(QStringLiteral(
            "No answer within 0.3 seconds; the stored copy of /student/subject-list is shown meanwhile")));
        QTRY_COMPARE(cameBack.size(), 1);
        QVERIFY(!CachedAnswerAge::instance()->offline());
        QTRY_VERIFY(m_rig->console.has(QStringLiteral("Response cached successfully for ") + endpoint));

        QCOMPARE(awaitTask(m_rig->client().authGet(endpoint)), json(fresh));
        QCOMPARE(m_rig->requestsTo(endpoint).size(), 1);
        // Offline, the late answer is the stored one now.
        m_rig->connectivity.types = { ConnectionType::None };
        QCOMPARE(awaitTask(m_rig->client().authGet(endpoint)), json(fresh));
    }

    // With nothing stored there is nothing better to show: the read waits for the school.
    void silentSchoolWithNothingStoredIsWaitedFor()
    {
        m_rig->respond(endpoint, silentFor(800ms));
        QElapsedTimer clock;
        clock.start();

        QCOMPARE(awaitTask(m_rig->client().authGet(endpoint)), json(fresh));

        QVERIFY(clock.elapsed() >= 800);
        QVERIFY(!m_rig->console.has(QStringLiteral("No answer within")));
    }

    // A trickle that has started (its headers came) is an answer under way, not silence.
    void trickleThatHasStartedKeepsGoing()
    {
        storeLive(stored);
        ScriptedResponse trickle = ScriptedResponse::json(fresh);
        trickle.pieceSize = 4;
        trickle.pieceInterval = 40ms; // the whole body takes well over the 300 ms wait

        QElapsedTimer clock;
        clock.start();
        m_rig->respond(endpoint, trickle);

        QCOMPARE(awaitTask(m_rig->client().authGet(endpoint)), json(fresh));
        QVERIFY(clock.elapsed() > 300);
        QVERIFY(!CachedAnswerAge::instance()->offline());
    }

    // A school (and probe page) that refuse the connection: the stored copy comes at once.
    void refusedSchoolShowsTheStoredCopyAtOnce()
    {
        const QString deadBase = [] {
            TestHttpServer gone;
            return gone.url("/crm/api");
        }();
        TestHome::writeSettings(deadBase, deadBase + QStringLiteral("/probe"));
        // Signed in at that school: a changed school address signs the user out.
        awaitTask(RestClient::storeUser("ada@example.org", "41", "tok-half-3", "student"));
        const RestClient client(deadBase);
        awaitTask(client.cacheResponse(endpoint, stored));
        QElapsedTimer clock;
        clock.start();

        QCOMPARE(awaitTask(client.authGet(endpoint)), json(stored));

        QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(m_rig->console.has(QStringLiteral("Network request error: ")));
        QVERIFY(CachedAnswerAge::instance()->offline());
    }

    // A screen that shows a stored answer reads again in the background when the school
    // answers again: no spinner meanwhile, the live answer replaces the stored one.
    void fetchShowingAStoredAnswerReadsAgainWhenBack()
    {
        int reloads = 0;
        const std::unique_ptr<Fetch> shown = fetchShowingTheStoredAnswer(&reloads);
        Fetch &fetch = *shown;
        QCOMPARE(fetch.value(), json(stored));

        m_rig->connectivity.types = { ConnectionType::Ethernet };
        m_rig->respond(endpoint, ScriptedResponse::json(fresh));
        QSignalSpy changes(&fetch, &Fetch::changed);
        awaitTask(m_rig->client().checkInternetConnection());

        QCOMPARE(reloads, 1);
        QTRY_COMPARE(fetch.value(), json(fresh));
        QVERIFY(!fetch.fromStoredCopy());
        QCOMPARE(fetch.status(), Fetch::Finished);
        QCOMPARE(changes.size(), 1); // never pending in between
        QVERIFY(!CachedAnswerAge::instance()->offline());

        // Live now: a further answer of the probe reads nothing again.
        awaitTask(m_rig->client().checkInternetConnection());
        QCOMPARE(reloads, 1);
    }

    // A reload that brings no answer (a refusal by status, a portal's page) leaves the stored
    // answer where it is, and the age line with it.
    void reloadWithoutAnAnswerKeepsTheStoredOne_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500") << 500 << QByteArray("<h1>Oops</h1>");
        QTest::newRow("portal") << 200 << QByteArray("<html><body>Log in to the Wi-Fi</body></html>");
    }

    void reloadWithoutAnAnswerKeepsTheStoredOne()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        const std::unique_ptr<Fetch> shown = fetchShowingTheStoredAnswer();
        Fetch &fetch = *shown;

        m_rig->connectivity.types = { ConnectionType::Ethernet };
        m_rig->respond(endpoint, ScriptedResponse::html(body, status));
        Reconnection::instance()->probeAnswered(true);
        QTRY_COMPARE(m_rig->requestsTo(endpoint).size(), 1);
        QTest::qWait(100);

        QCOMPARE(fetch.status(), Fetch::Finished);
        QCOMPARE(fetch.value(), json(stored));
        QVERIFY(CachedAnswerAge::instance()->offline());
    }

    // Nothing else asks while a stored answer is shown, so the network is checked by itself,
    // after 10 s, then 20 s...; the answer that comes back replaces the stored one.
    void storedAnswersAreReplacedByThemselves()
    {
        ManualClock clock;
        Reconnection::instance()->setRetrying(true);
        const std::unique_ptr<Fetch> shown = fetchShowingTheStoredAnswer();
        Fetch &fetch = *shown;
        m_rig->server.clearRequests();

        // Still offline at the first check: no probe can be sent, the stored answer stays.
        clock.advance(Reconnection::firstRetry);
        QTest::qWait(50);
        QCOMPARE(fetch.value(), json(stored));
        QVERIFY(m_rig->server.requests().isEmpty());

        m_rig->connectivity.types = { ConnectionType::Ethernet };
        m_rig->respond(endpoint, ScriptedResponse::json(fresh));
        clock.advance(Reconnection::firstRetry);
        QTest::qWait(50);
        QVERIFY(m_rig->server.requests().isEmpty()); // the second check waits twice as long
        clock.advance(Reconnection::firstRetry);
        QTRY_COMPARE(fetch.value(), json(fresh));
        QVERIFY(!CachedAnswerAge::instance()->offline());
        QCOMPARE(clock.pending(), 0);
    }

private:
    // A fetch of the endpoint that shows its stored answer, read offline, and reads again
    // when the network is back (counting its reloads in `reloads`, when given).
    std::unique_ptr<Fetch> fetchShowingTheStoredAnswer(int *reloads = nullptr)
    {
        storeLive(stored);
        m_rig->connectivity.types = { ConnectionType::None };
        auto fetch = std::make_unique<Fetch>();
        const auto load = [this, shown = fetch.get(), reloads] {
            if (reloads)
                ++*reloads;
            shown->run(m_rig->client().authGet(endpoint), [](const QVariant &value) { return value; });
        };
        fetch->reloadWhenBack(load);
        load();
        if (reloads)
            *reloads = 0;
        if (!QTest::qWaitFor([&] { return fetch->status() == Fetch::Finished; }) || !fetch->fromStoredCopy())
            qFatal("The stored answer was not shown");
        return fetch;
    }

    // A live read whose answer is stored before the test goes on.
    void storeLive(const QByteArray &body)
    {
        m_rig->respond(endpoint, ScriptedResponse::json(body));
        awaitTask(m_rig->client().authGet(endpoint));
        FileCache::instance().waitForWrites();
        QCoreApplication::sendPostedEvents();
        m_rig->server.clearRequests();
        m_rig->console.clear();
    }

    std::unique_ptr<ApiTestRig> m_rig;
};

QTEST_GUILESS_MAIN(tst_HalfWorkingNetwork)
#include "tst_HalfWorkingNetwork.moc"
