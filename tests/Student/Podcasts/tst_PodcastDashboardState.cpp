/*
 * Checks PodcastDashboardState and CourseCardPodcustState against an ApiTestRig that answers
 * "/student/podcast-list". The static getSubjectList turns records into Course values, while
 * loadSubjects feeds the subjects() fetch object, whose status ends as Finished or Failed. Any
 * fault in the answer, from an empty list to a single bad record, has to end in Failed with an
 * error, and nothing logged with "ERROR: ". The colour and initial helpers depend only on the
 * title and are checked with worked sums.
 */
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "Student/Podcasts/CourseCardPodcustState.h"
#include "Student/Podcasts/PodcastApi.h"
#include "Student/Podcasts/PodcastDashboardState.h"

#include <QtTest>

// The podcast subject list: records as cards, the one failed state for every failure, the
// refetch with the banner, and the card colours.
class TestPodcastDashboardState : public QObject {
    Q_OBJECT
private:
    // Relative to the rig's API base, which is the form rig.respond and requestsTo take.
    const QString endpoint = QStringLiteral("/student/podcast-list");

private slots:
    void recordsBecomeCards_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<Course>("course");
        // A Course holds a name, a subtitle, a percentage and an id; the expected percentage is
        // exam_count × 100 / tutorial_count, truncated, so 1 × 100 / 3 gives 33.
        QTest::newRow("plain") << QByteArray(
            R"({"id":11,"name":"Science Talks","tutorial_count":3,"exam_count":1})")
                               << Course("Science Talks", "Podcast 3 Episodes", 33, 11);
        // A tutorial count of 0 gives 0 rather than a division by zero.
        QTest::newRow("no episodes") << QByteArray(
            R"({"id":12,"name":"Soon","tutorial_count":0,"exam_count":2})")
                                     << Course("Soon", "Podcast 0 Episodes", 0, 12);
        // 5 × 100 / 2 gives 250, kept as is with no cap at 100.
        QTest::newRow("not capped") << QByteArray(
            R"({"id":13,"name":"Art","tutorial_count":2,"exam_count":5})")
                                    << Course("Art", "Podcast 2 Episodes", 250, 13);
    }

    void recordsBecomeCards()
    {
        QFETCH(QByteArray, record);
        QFETCH(Course, course);
        ApiTestRig rig;
        // Each record is spliced into an otherwise valid success envelope, so every row tests
        // exactly one record.
        rig.respond(endpoint, ScriptedResponse::json(R"({"status":"success","data":[)" + record + "]}"));
        const ApiResult<QList<Course>> result = awaitTask(PodcastDashboardState::getSubjectList());
        QVERIFY(result.ok());
        QCOMPARE(result.value(), QList<Course> { course });
    }

    void everyFailureFailsTheWholeList_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        const QByteArray good = R"({"id":1,"name":"A","tutorial_count":1,"exam_count":0})";
        // A list that is empty but well formed also counts as a failure.
        QTest::newRow("empty list") << QByteArray(R"({"status":"success","data":[]})") << 200;
        QTest::newRow("no data") << QByteArray(R"({"status":"success"})") << 200;
        QTest::newRow("data not a list") << QByteArray(R"({"status":"success","data":{}})") << 200;
        // A good record followed by a bad one still fails the whole list; no partial result is
        // kept.
        QTest::newRow("count as text") << QByteArray(R"({"status":"success","data":[)" + good
            + R"(,{"id":2,"name":"B","tutorial_count":"3","exam_count":1}]})")
                                       << 200;
        QTest::newRow("name missing")
            << QByteArray(R"({"status":"success","data":[{"id":2,"tutorial_count":3,"exam_count":1}]})")
            << 200;
        QTest::newRow("name not text") << QByteArray(
            R"({"status":"success","data":[{"id":2,"name":5,"tutorial_count":3,"exam_count":1}]})")
                                       << 200;
        // Ids have to be whole numbers, so 2.5 is rejected rather than cut down to 2.
        QTest::newRow("id with a fraction") << QByteArray(
            R"({"status":"success","data":[{"id":2.5,"name":"B","tutorial_count":3,"exam_count":1}]})")
                                            << 200;
        QTest::newRow("exam count null") << QByteArray(
            R"({"status":"success","data":[{"id":2,"name":"B","tutorial_count":3,"exam_count":null}]})")
                                         << 200;
        QTest::newRow("record not an object") << QByteArray(R"({"status":"success","data":[7]})") << 200;
        // An error envelope fails even when the HTTP status is 200.
        QTest::newRow("refused") << QByteArray(R"({"status":"error","data":"Token expired"})") << 200;
        QTest::newRow("not an envelope") << QByteArray("[1,2]") << 200;
        // The only row whose HTTP status is not 200.
        QTest::newRow("no answer") << QByteArray("{}") << 500;
    }

    void everyFailureFailsTheWholeList()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        ApiTestRig rig;
        rig.respond(endpoint, ScriptedResponse::json(body, status));
        PodcastDashboardState state;
        state.loadSubjects();
        // The fetch is asynchronous, so the status is polled until it turns Failed.
        QTRY_COMPARE(state.subjects()->status(), Fetch::Failed);
        QVERIFY(!state.subjects()->error().isEmpty());
        // The failure shows only through the fetch object's error.
        QVERIFY(!rig.console.has(QStringLiteral("ERROR: "))); // nothing else is reported
    }

    void failureTextIsExact()
    {
        QCOMPARE(PodcastDashboardState::failureText(),
            QString::fromUtf8("Thank you for your patience , something special is coming soon\xE2\x80\xA6"));
    }

    void bannerFadeInFetchesAgain()
    {
        ApiTestRig rig;
        rig.respond(endpoint,
            ScriptedResponse::json(
                R"({"status":"success","data":[{"id":1,"name":"A","tutorial_count":1,"exam_count":0}]})"));
        PodcastDashboardState state;
        state.loadSubjects();
        // Right after startAnimation the banner's opacity is 0; the list is fetched again when the
        // fade-in reaches 1.
        state.startAnimation();
        QCOMPARE(state.bannerOpacity(), 0.0);
        QTRY_COMPARE(state.bannerOpacity(), 1.0);
        // Two requests are expected: one from loadSubjects and one from the fade-in.
        QTRY_COMPARE(rig.requestsTo(endpoint).size(), 2);
        QTRY_COMPARE(state.subjects()->status(), Fetch::Finished);
        QCOMPARE(state.subjects()->value().toList().size(), 1);
    }

    void colourTable_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QRgb>("color");
        // The empty title has a colour of its own, not the one used for remainder 0.
        QTest::newRow("empty") << QString() << QRgb(0xFF9C27B0);
        // The title's UTF-16 code units are summed and taken mod 9 to pick a colour: 97 + 98 + 99
        // = 294, and 294 mod 9 = 6.
        QTest::newRow("abc: 294 mod 9 = 6") << QStringLiteral("abc") << QRgb(0xFFFF7043);
        QTest::newRow("remainder 0: 'Z' + '-' = 135") << QStringLiteral("Z-") << QRgb(0xFF5C6BC0);
        // 66 mod 9 = 3, and this row expects the same colour as remainder 0.
        QTest::newRow("remainder 3: 'B' = 66") << QStringLiteral("B") << QRgb(0xFF5C6BC0);
        QTest::newRow("remainder 1: 'I' = 73") << QStringLiteral("I") << QRgb(0xFF7E57C2);
        QTest::newRow("remainder 8: 'e' + accent = 233") << QStringLiteral("\u00E9") << QRgb(0xFF78909C);
        // The sum runs over UTF-16 code units, so an emoji counts as its two surrogates: 55357 +
        // 56832 = 112189, and 112189 mod 9 = 4.
        QTest::newRow("surrogate pair: 55357 + 56832, remainder 4")
            << QString::fromUtf8("\xF0\x9F\x98\x80") << QRgb(0xFF42A5F5);
        QTest::newRow("case matters: 'a' = 97, remainder 7") << QStringLiteral("a") << QRgb(0xFF8D6E63);
    }

    void colourTable()
    {
        QFETCH(QString, title);
        QFETCH(QRgb, color);
        QCOMPARE(CourseCardPodcustState::getColorFromTitle(title).rgba(), color);
    }

    void subjectIconLetter_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("initial");
        // The initial is the title's first character in upper case.
        QTest::newRow("lower case") << "science"
                                    << "S";
        QTest::newRow("empty") << ""
                               << "";
        // A surrogate pair is kept whole, so an initial can be two code units long.
        QTest::newRow("surrogate pair")
            << QString::fromUtf8("\xF0\x9F\x98\x80 fun") << QString::fromUtf8("\xF0\x9F\x98\x80");
    }

    void subjectIconLetter()
    {
        QFETCH(QString, title);
        // QTEST compares against the "initial" column directly, so that column needs no QFETCH.
        QTEST(CourseCardPodcustState::initialOf(title), "initial");
    }
};

QTEST_MAIN(TestPodcastDashboardState)
#include "tst_PodcastDashboardState.moc"
