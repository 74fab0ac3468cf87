/*
 * Checks how the student home screen fetches its subject list and how one course becomes a card,
 * against a local HTTP server. initTestCase points the app's settings at that server, so it has to
 * run before any fetch. Each fetch scripts the endpoint's reply and then waits for
 * DashboardState::getSubjectList() to finish. Table-driven rows cover how a record becomes a
 * Course, how a card derives its initial and completion text, and how each kind of failure gives
 * an empty list along with particular lines on standard output. The last test checks that the
 * banner's fade-in asks for the list a second time.
 */
#include "AwaitTask.h"
#include "StdoutCapture.h"
#include "Student/Home/CourseCardState.h"
#include "Student/Home/DashboardState.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include <QtTest>

// The subject list: each record as a card, and every way the fetch can fail, against a
// real HTTP server on loopback.
class TestDashboardState : public QObject {
    Q_OBJECT
private:
    // One server serves every test in the class, so each test scripts the endpoint itself before
    // it fetches.
    TestHttpServer server;
    const QString endpoint = QStringLiteral("/crm/api/student/subject-list");

    // Sets the endpoint's reply, 200 unless a status is given, then blocks until the subject-list
    // task completes and returns its courses.
    QList<Course> fetch(const QByteArray &body, int status = 200)
    {
        server.respond(endpoint, ScriptedResponse::json(body, status));
        return awaitTask(DashboardState::getSubjectList());
    }

private slots:
    void initTestCase()
    {
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        // The API base is the server's "/crm/api" path, which gives the endpoint below; the probe
        // path answers with a plain HTML page.
        TestHome::writeSettings(server.url(QStringLiteral("/crm/api")), server.url(QStringLiteral("/probe")));
    }

    // The expected progress is exam_count * 100 / tutorial_count in integer division, and 0 when
    // tutorial_count is 0: 1 * 100 / 3 = 33 (truncated), 15 * 100 / 10 = 150 (no cap at 100), 29 *
    // 100 / 100 = 29, 2 exams over 0 tutorials = 0.
    void recordsBecomeCards_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<int>("progress");
        QTest::addColumn<qint64>("id");

        QTest::newRow("no tutorials")
            << QByteArray(R"({"id":1,"name":"Maths","tutorial_count":0,"exam_count":2})") << "Maths"
            << "Tutorial 0 | Exam 2" << 0 << qint64(1);
        QTest::newRow("truncated") << QByteArray(
            R"({"id":2,"name":"Physics","tutorial_count":3,"exam_count":1})")
                                   << "Physics"
                                   << "Tutorial 3 | Exam 1" << 33 << qint64(2);
        QTest::newRow("not capped") << QByteArray(
            R"({"id":3,"name":"Art","tutorial_count":10,"exam_count":15})")
                                    << "Art"
                                    << "Tutorial 10 | Exam 15" << 150 << qint64(3);
        QTest::newRow("exact, no rounding down")
            << QByteArray(R"({"id":4,"name":"Bio","tutorial_count":100,"exam_count":29})") << "Bio"
            << "Tutorial 100 | Exam 29" << 29 << qint64(4);
        // A missing field and a null field fall back the same way: "Unknown Course", both counts
        // 0, and id 0.
        QTest::newRow("missing values") << QByteArray("{}") << "Unknown Course"
                                        << "Tutorial 0 | Exam 0" << 0 << qint64(0);
        QTest::newRow("null values") << QByteArray(
            R"({"id":null,"name":null,"tutorial_count":null,"exam_count":null})")
                                     << "Unknown Course"
                                     << "Tutorial 0 | Exam 0" << 0 << qint64(0);
    }

    void recordsBecomeCards()
    {
        QFETCH(QByteArray, record);
        // The record goes inside a success envelope as the only entry of "data".
        const QList<Course> courses = fetch(R"({"status":"success","data":[)" + record + "]}");
        QCOMPARE(courses.size(), 1);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(int, progress);
        QFETCH(qint64, id);
        QCOMPARE(courses.first(), Course(title, subtitle, progress, id));
    }

    // The initial is the title's first character with its case kept, and empty for an empty title.
    // The completion is the progress followed by "% Complete", even above 100.
    void cardTexts_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("progress");
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("completion");

        QTest::newRow("unknown course") << "Unknown Course" << 0 << "U"
                                        << "0% Complete";
        QTest::newRow("lower case stays") << "algebra" << 33 << "a"
                                          << "33% Complete";
        QTest::newRow("above 100") << "Art" << 150 << "A"
                                   << "150% Complete";
        QTest::newRow("empty title") << "" << 0 << ""
                                     << "0% Complete";
    }

    void cardTexts()
    {
        QFETCH(QString, title);
        QFETCH(int, progress);
        CourseCardState card;
        card.setCourse(Course(title, {}, progress, 1));
        QTEST(card.initial(), "initial");
        QTEST(card.completion(), "completion");
    }

    // Each row lists lines that must appear among the printed output, not the whole output, and
    // the returned list must be empty in every row.
    void failuresGiveAnEmptyList_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("lines");

        const QString failed = QStringLiteral("ERROR: Failed to load subjects. Please try again.");
        // One bad record fails the whole fetch: the first record is valid, but the second has its
        // count as the string "3", so no courses come back.
        QTest::newRow("count sent as text")
            << QByteArray(
                   R"({"status":"success","data":[{"id":1,"name":"A","tutorial_count":1,"exam_count":0},)"
                   R"({"id":2,"name":"B","tutorial_count":"3","exam_count":1}]})")
            << 200
            << QStringList { "API Response: {data: [{exam_count: 0, id: 1, name: A, tutorial_count: 1}, "
                             "{exam_count: 1, id: 2, name: B, tutorial_count: 3}], status: success}",
                   "Error in getSubjectList: \"tutorial_count\" is not an integer: 3", failed };
        QTest::newRow("name not text")
            << QByteArray(R"({"status":"success","data":[{"id":1,"name":7}]})") << 200
            << QStringList { "Error in getSubjectList: \"name\" is not text: 7", failed };
        QTest::newRow("id with a fraction")
            << QByteArray(R"({"status":"success","data":[{"id":1.5}]})") << 200
            << QStringList { "Error in getSubjectList: \"id\" is not an integer: 1.5", failed };
        // A "fail" status prints its data text as the error. Without data, as in the next row, a
        // generic message is printed and no "API Response" line is expected.
        QTest::newRow("refused") << QByteArray(R"({"status":"fail","data":"Token expired"})") << 200
                                 << QStringList { "API Response: {data: Token expired, status: fail}",
                                        "ERROR: Token expired" };
        QTest::newRow("refused without data")
            << QByteArray(R"({"status":"fail"})") << 200 << QStringList { "ERROR: Unknown error occurred" };
        QTest::newRow("not an envelope")
            << QByteArray("[]") << 200
            << QStringList { "API Response: []", "ERROR: Invalid response format received from server" };
        // With status 500 the "{}" body is printed as null, and the error is the connection
        // message, not the format one.
        QTest::newRow("no answer")
            << QByteArray("{}") << 500
            << QStringList { "API Response: null",
                   "ERROR: Unable to connect to server. Please check your internet connection." };
        // A success whose data is not a list gives an empty list and prints only the response; no
        // error line is expected.
        QTest::newRow("success without a list")
            << QByteArray(R"({"status":"success","data":{}})") << 200
            << QStringList { "API Response: {data: {}, status: success}" };
    }

    void failuresGiveAnEmptyList()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QStringList, lines);
        QList<Course> courses;
        QStringList printed;
        {
            StdoutCapture console; // QtTest prints to standard output too: check after it ends
            courses = fetch(body, status);
            printed = QString::fromUtf8(console.text()).split(u'\n');
        }
        QVERIFY(courses.isEmpty());
        for (const QString &line : lines)
            QVERIFY2(printed.contains(line),
                qPrintable(line + QStringLiteral("\nnot in:\n") + printed.join(u'\n')));
    }

    void bannerFadeInFetchesAgain()
    {
        server.respond(
            endpoint, ScriptedResponse::json(R"({"status":"success","data":[{"id":5,"name":"Chemistry"}]})"));
        // Earlier tests sent requests to the same endpoint on the shared server; clearing them
        // makes the counts below start from zero.
        server.clearRequests();
        DashboardState state;
        state.loadSubjects();
        state.startAnimation();
        // Just after startAnimation the banner is still fully transparent.
        QCOMPARE(state.bannerOpacity(), 0.0);
        QTRY_COMPARE(state.subjects()->status(), Fetch::Finished);
        // The first load ends after exactly one request, before the fade-in has finished.
        QCOMPARE(server.requestsTo(endpoint).size(), 1);

        QTRY_COMPARE(state.bannerOpacity(), 1.0);
        // Reaching full opacity is followed by a second request to the same endpoint, and the card
        // list afterwards holds the scripted Chemistry record.
        QTRY_COMPARE(server.requestsTo(endpoint).size(), 2);
        QTRY_COMPARE(state.subjects()->status(), Fetch::Finished);
        const QVariantList cards = state.subjects()->value().toList();
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards.first().value<Course>().title(), QStringLiteral("Chemistry"));
    }
};

QTEST_GUILESS_MAIN(TestDashboardState)
#include "tst_DashboardState.moc"
