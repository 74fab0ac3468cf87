// How old the answers on screen are: the age text, how it moves with the clock, and how
// authenticated reads against a server on loopback set and clear it.
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "TestHome.h"

#include "Library/CachedAnswerAge.h"
#include "Library/Clock.h"
#include "Library/FileCache.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Relative to the rig's API base; the rig answers it with a success envelope holding one subject.
const QString endpoint = QStringLiteral("/student/subject-list");
const QByteArray subjects = R"({"status":"success","data":[{"id":3}]})";

} // namespace

// CachedAnswerAge and FileCache are singletons shared by every test, so init() and cleanup() reset
// the state they hold.
class tst_CachedAnswerAge : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestHome::identify(); }

    void init()
    {
        // A fresh manual clock for each test; its raw pointer is captured by the cache's clock
        // function.
        m_clock = std::make_unique<ManualClock>();
        // The cache stamps its entries by the same clock the bar reads.
        FileCache::instance().setClock([clock = m_clock.get()] { return clock->now(); });
        m_rig = std::make_unique<ApiTestRig>();
        m_rig->respond(endpoint, ScriptedResponse::json(subjects));
    }

    void cleanup()
    {
        // Puts the singleton back online, so the next test starts without an age.
        CachedAnswerAge::instance()->liveAnswerArrived();
        // Restores the wall clock before m_clock is destroyed, because the lambda set in init()
        // holds its pointer.
        FileCache::instance().setClock([] { return QDateTime::currentDateTimeUtc(); });
        m_rig.reset();
        m_clock.reset();
    }

    // Below 60 s the text is "just now", and larger ages count whole units rounded down: 59 min 59
    // s gives 59 minutes, 5 h 30 min gives 5 hours, 3 days 23 h gives 3 days; a time in the future
    // also gives "just now".
    void ageText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        const qint64 minute = 60;
        const qint64 hour = 60 * minute;
        const qint64 day = 24 * hour;
        QTest::newRow("0 s") << qint64(0) << "Offline · saved just now";
        QTest::newRow("59 s") << qint64(59) << "Offline · saved just now";
        QTest::newRow("1 min") << minute << "Offline · saved 1 minute ago";
        QTest::newRow("2 min") << 2 * minute << "Offline · saved 2 minutes ago";
        QTest::newRow("59 min 59 s") << 59 * minute + 59 << "Offline · saved 59 minutes ago";
        QTest::newRow("1 h") << hour << "Offline · saved 1 hour ago";
        QTest::newRow("5 h") << 5 * hour + 30 * minute << "Offline · saved 5 hours ago";
        QTest::newRow("1 day") << day << "Offline · saved 1 day ago";
        QTest::newRow("3 days") << 3 * day + 23 * hour << "Offline · saved 3 days ago";
        QTest::newRow("in the future") << -2 * hour << "Offline · saved just now";
    }

    void ageText()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        const QDateTime now(QDate(2026, 3, 5), QTime(14, 30), Qt::UTC);

        // The saved time is now minus the row's seconds.
        QCOMPARE(CachedAnswerAge::textFor(now.addSecs(-seconds), now), text);
    }

    // The text is worked out from the clock each time it is read: 59 s plus 1 s is 60 s, so 1
    // minute; another 60 s makes 2 minutes; another 58 min makes 60 min, so 1 hour.
    void textMovesOnAsTheMinutesPass()
    {
        CachedAnswerAge *age = CachedAnswerAge::instance();
        age->answeredFromCopy(m_clock->now().addSecs(-59));
        QCOMPARE(age->text(), QStringLiteral("Offline · saved just now"));

        m_clock->advance(1s);
        QCOMPARE(age->text(), QStringLiteral("Offline · saved 1 minute ago"));
        m_clock->advance(60s);
        QCOMPARE(age->text(), QStringLiteral("Offline · saved 2 minutes ago"));
        m_clock->advance(58min);
        QCOMPARE(age->text(), QStringLiteral("Offline · saved 1 hour ago"));

        age->liveAnswerArrived();
        QVERIFY(!age->offline());
        QCOMPARE(age->text(), QString());
        // After a live answer the manual clock has nothing pending from the age.
        QCOMPARE(m_clock->pending(), 0);
    }

    void readsSetAndClearTheAge_data()
    {
        QTest::addColumn<bool>("probeFails");
        QTest::newRow("the probe says offline") << true;
        QTest::newRow("the live request fails") << false;
    }

    // The first read is live, so the age stays online and emits nothing; the cache stamps the
    // answer with the manual clock.
    void readsSetAndClearTheAge()
    {
        QFETCH(bool, probeFails);
        CachedAnswerAge *age = CachedAnswerAge::instance();
        QSignalSpy changed(age, &CachedAnswerAge::changed);
        const RestClient client = m_rig->client();
        awaitTask(client.authGet(endpoint));
        QVERIFY(!age->offline());
        QCOMPARE(changed.size(), 0);

        // 3 h 5 min later the read still returns the cached envelope, whether the probe says
        // offline or the live request is dropped, and the age shows 3 hours.
        m_clock->advance(3h + 5min);
        if (probeFails)
            m_rig->server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>", 503));
        else
            m_rig->respond(endpoint, ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders));
        QCOMPARE(awaitTask(client.authGet(endpoint)).toMap().value("status").toString(),
            QStringLiteral("success"));
        QVERIFY(age->offline());
        QCOMPARE(age->text(), QStringLiteral("Offline · saved 3 hours ago"));

        // With the probe and the endpoint answering again, a live read clears the age.
        m_rig->server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        m_rig->respond(endpoint, ScriptedResponse::json(subjects));
        awaitTask(client.authGet(endpoint));
        QVERIFY(!age->offline());
        QCOMPARE(age->text(), QString());
    }

    void anEmptyCacheLeavesTheAgeAlone()
    {
        m_rig->server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>", 503));
        const RestClient client = m_rig->client();

        // The probe says offline and this path was never cached, so the read returns an empty
        // QVariant and the age stays online.
        QCOMPARE(awaitTask(client.authGet(QStringLiteral("/student/never-read"))), QVariant());
        QVERIFY(!CachedAnswerAge::instance()->offline());
    }

private:
    std::unique_ptr<ManualClock> m_clock;
    std::unique_ptr<ApiTestRig> m_rig;
};

QTEST_GUILESS_MAIN(tst_CachedAnswerAge)
#include "tst_CachedAnswerAge.moc"
