// The exam history: its request, statistics, chart data, dates and status looks, against a
// real HTTP server on loopback.
#include "ApiTestRig.h"
#include "TestHome.h"

#include "Library/JsonText.h"
#include "Student/Exams/ExamHistoryApi.h"
#include "Student/Exams/ExamHistoryState.h"

#include <QMovie>
#include <QTest>

#include <memory>

namespace {

// Decoded as the app decodes answers, so that 25.0 stays a floating-point number.
QVariant decoded(const QByteArray &json)
{
    // Any decode error is ignored. Every caller here passes well-formed JSON, so the error text is
    // never needed.
    QVariant value;
    QString error;
    JsonText::decode(json, value, error);
    return value;
}

ExamHistoryRecord record(const QByteArray &json)
{
    return ExamHistoryRecord::fromJson(decoded(json).toMap());
}

// An item that is not an object becomes an empty map through toMap(), and so a record with no
// fields.
QList<ExamHistoryRecord> records(const QByteArray &jsonList)
{
    QList<ExamHistoryRecord> list;
    for (const QVariant &item : decoded(jsonList).toList())
        list << ExamHistoryRecord::fromJson(item.toMap());
    return list;
}

QByteArray success(const QByteArray &data)
{
    return R"({"status":"success","data":)" + data + "}";
}

// Three records: the first has a score of 80 and a date, the second has 40 and no date, and the
// third has no score. Two are Pass and one is Fail.
const QByteArray threeExams = R"([{"status":"Pass","exam_number":80,"created_at":"2024-03-05 14:30:00"},)"
                              R"({"status":"Fail","exam_number":40},{"status":"Pass"}])";

} // namespace

class tst_ExamHistoryState : public QObject {
    Q_OBJECT
    std::unique_ptr<ApiTestRig> m_rig;

private slots:
    void initTestCase() { TestHome::identify(); }
    // A fresh loopback server for each test, so request counts start at zero.
    void init() { m_rig = std::make_unique<ApiTestRig>(); }
    void cleanup() { m_rig.reset(); }

    // Traced: the missing score counts as 0, so the average is (80 + 40 + 0) / 3 = 40, the highest
    // is 80, and the line points use each record's index as x.
    void threeRecordsGiveTheStatistics()
    {
        const ExamStatistics statistics = ExamHistoryState::processExamData(records(threeExams));
        QCOMPARE(statistics.passCount, 2);
        QCOMPARE(statistics.failCount, 1);
        // 120 over all three records, not over the two with a score.
        QCOMPARE(statistics.averageScore, 40.0);
        QCOMPARE(statistics.highestScore, 80.0);
        QCOMPARE(statistics.examData.size(), 3);
        const QList<QPointF> points { { 0, 80 }, { 1, 40 }, { 2, 0 } };
        QCOMPARE(ExamHistoryState::linePoints(statistics), points);
        // Labels are one-based. 2.7 gives the third label and -0.5 the first, while 3, past the
        // last index of a three-item list, gives an empty string.
        QCOMPARE(ExamHistoryState::exam(0, 3), QStringLiteral("Exam 1"));
        QCOMPARE(ExamHistoryState::exam(2.7, 3), QStringLiteral("Exam 3"));
        QCOMPARE(ExamHistoryState::exam(3, 3), QString());
        QCOMPARE(ExamHistoryState::exam(-0.5, 3), QStringLiteral("Exam 1"));
    }

    void scores_data()
    {
        QTest::addColumn<QByteArray>("list");
        QTest::addColumn<QString>("average");
        QTest::addColumn<QString>("highest");
        QTest::addColumn<QList<QPointF>>("points");

        // Numbers written as text are read as numbers. Text that is no number counts as 0, so
        // ("abc", 60) averages to (0 + 60) / 2 = 30.
        QTest::newRow("score as text") << QByteArray(R"([{"exam_number":"72.5"}])") << "72.5"
                                       << "72.5" << QList<QPointF> { { 0, 72.5 } };
        QTest::newRow("text that is no number counts as 0")
            << QByteArray(R"([{"exam_number":"abc"},{"exam_number":60}])") << "30.0"
            << "60.0" << QList<QPointF> { { 0, 0 }, { 1, 60 } };
        // The highest score stays at 0.0 when every score is negative, so it never goes below
        // zero. The points still keep the negative values.
        QTest::newRow("all negative") << QByteArray(R"([{"exam_number":-5},{"exam_number":-15}])") << "-10.0"
                                      << "0.0" << QList<QPointF> { { 0, -5 }, { 1, -15 } };
        // 200 / 3 = 66.67, which shows as "66.7" with one decimal.
        QTest::newRow("two thirds") << QByteArray(
            R"([{"exam_number":100},{"exam_number":100},{"exam_number":0}])")
                                    << "66.7"
                                    << "100.0" << QList<QPointF> { { 0, 100 }, { 1, 100 }, { 2, 0 } };
        // Both null and "inf" count as 0, so neither average nor highest becomes infinite.
        QTest::newRow("null and infinity")
            << QByteArray(R"([{"exam_number":null},{"exam_number":"inf"}])") << "0.0"
            << "0.0" << QList<QPointF> { { 0, 0 }, { 1, 0 } };
    }

    void scores()
    {
        QFETCH(QByteArray, list);
        const ExamStatistics statistics = ExamHistoryState::processExamData(records(list));
        // Scores are compared as text with one decimal, so rounding is part of what is checked.
        QTEST(QString::number(statistics.averageScore, 'f', 1), "average");
        QTEST(QString::number(statistics.highestScore, 'f', 1), "highest");
        QTEST(ExamHistoryState::linePoints(statistics), "points");
    }

    void dates_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QString>("longDate");

        // A space or a T between date and time both parse. "Z", an offset or a fraction of a
        // second is dropped without moving the clock, as the 23:59 row shows.
        QTest::newRow("blank") << QByteArray(R"({"created_at":"2024-03-05 14:30:00"})") << "Mar 05, 2024"
                               << "March 05, 2024 - 02:30 PM";
        QTest::newRow("T and Z") << QByteArray(R"({"created_at":"2024-03-05T14:30:00Z"})") << "Mar 05, 2024"
                                 << "March 05, 2024 - 02:30 PM";
        // The time as written: a zone suffix converts nothing.
        QTest::newRow("offset, fraction")
            << QByteArray(R"({"created_at":"2024-12-31T23:59:59.123+05:30"})") << "Dec 31, 2024"
            << "December 31, 2024 - 11:59 PM";
        QTest::newRow("morning") << QByteArray(R"({"created_at":"2024-03-05T09:05"})") << "Mar 05, 2024"
                                 << "March 05, 2024 - 09:05 AM";
        // Text that does not parse as a date, including an impossible day like February 30, is
        // shown as written in both forms.
        QTest::newRow("no date") << QByteArray(R"({"created_at":"yesterday"})") << "yesterday"
                                 << "yesterday";
        QTest::newRow("impossible day")
            << QByteArray(R"({"created_at":"2024-02-30 10:00:00"})") << "2024-02-30 10:00:00"
            << "2024-02-30 10:00:00";
        // A missing or null date gets "Unknown date" in the short form and "Not available" in the
        // long form.
        QTest::newRow("absent") << QByteArray("{}") << "Unknown date"
                                << "Not available";
        QTest::newRow("null") << QByteArray(R"({"created_at":null})") << "Unknown date"
                              << "Not available";
    }

    void dates()
    {
        QFETCH(QByteArray, json);
        const ExamHistoryRecord exam = record(json);
        QTEST(ExamHistoryState::shortDate(exam.createdAt), "shortDate");
        QTEST(ExamHistoryState::longDate(exam.createdAt), "longDate");
        // The same two texts appear in the row: "date" holds the short form and the third detail
        // entry holds the long form.
        const QVariantMap row = ExamHistoryState::rowOf(exam);
        QTEST(row.value("date").toString(), "shortDate");
        QTEST(row.value("details").toList().at(2).toMap().value("value").toString(), "longDate");
    }

    void statusLooks_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("green"); // the status's colour: green, else red
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("passed");
        QTest::addColumn<int>("failed");

        // Only the exact text "Pass" is green and counts as passed, and only "Fail" counts as
        // failed. Any other status, including lower-case "pass", counts as neither and gets the
        // line-chart picture.
        QTest::newRow("Pass") << QByteArray(R"({"status":"Pass"})") << true << "like.gif"
                              << "Pass"
                              << "Pass" << 1 << 0;
        QTest::newRow("Fail") << QByteArray(R"({"status":"Fail"})") << false << "mortarboard.gif"
                              << "Fail"
                              << "Fail" << 0 << 1;
        QTest::newRow("Pending") << QByteArray(R"({"status":"Pending"})") << false << "line-chart.gif"
                                 << "Pending"
                                 << "Pending" << 0 << 0;
        QTest::newRow("lower case") << QByteArray(R"({"status":"pass"})") << false << "line-chart.gif"
                                    << "pass"
                                    << "pass" << 0 << 0;
        // With no status the pill is empty, but the detail sheet says "Not available".
        QTest::newRow("absent") << QByteArray("{}") << false << "line-chart.gif"
                                << ""
                                << "Not available" << 0 << 0;
    }

    void statusLooks()
    {
        QFETCH(QByteArray, json);
        const QVariantMap row = ExamHistoryState::rowOf(record(json));
        QTEST(row.value("passed").toBool(), "green");
        QFETCH(QString, picture);
        // The row holds a qrc: URL; the resource behind it is the one opened through the ":/" path
        // in the next test.
        QCOMPARE(row.value("statusImage").toString(), QStringLiteral("qrc:/assets/Images/") + picture);
        QTEST(row.value("status").toString(), "pill");
        // The fourth detail entry is always the Status row, and it is the one shown with emphasis.
        const QVariantMap statusRow = row.value("details").toList().at(3).toMap();
        QCOMPARE(statusRow.value("label").toString(), QStringLiteral("Status"));
        QTEST(statusRow.value("value").toString(), "sheet");
        QVERIFY(statusRow.value("emphasis").toBool());
        const ExamStatistics statistics = ExamHistoryState::processExamData({ record(json) });
        QTEST(statistics.passCount, "passed");
        QTEST(statistics.failCount, "failed");
    }

    void statusPicturesAreAnimatedGifs()
    {
        // Each status picture must be an animated GIF with more than one frame and a first frame
        // of 128 by 128 pixels.
        for (const char *name : { "like.gif", "mortarboard.gif", "line-chart.gif" }) {
            QMovie movie(QStringLiteral(":/assets/Images/") + QLatin1String(name));
            QVERIFY2(movie.isValid(), name);
            QVERIFY2(movie.frameCount() > 1, name);
            QVERIFY(movie.jumpToFrame(0));
            QCOMPARE(movie.currentImage().size(), QSize(128, 128));
        }
    }

    void cardAndSheetTexts()
    {
        const QVariantMap full = ExamHistoryState::rowOf(
            record(R"({"created_at":"2024-03-05 14:30:00","status":"Pass","exam_number":72.5,)"
                   R"("passing_marks":50,"subject_name":"Maths","title":"Fractions"})"));
        QCOMPARE(full.value("subject").toString(), QStringLiteral("Maths"));
        // The card's score is "Score: <score> / <passing marks>". With no passing marks the second
        // part is "N/A", and a whole number such as 72 prints with no decimals.
        QCOMPARE(full.value("score").toString(), QStringLiteral("Score: 72.5 / 50"));
        QStringList sheet;
        for (const QVariant &row : full.value("details").toList())
            sheet << row.toMap().value("label").toString() + '=' + row.toMap().value("value").toString();
        // Six detail rows, always in this order: subject, tutorial (from title), date, status,
        // score and passing marks.
        QCOMPARE(sheet,
            QStringList({ "Subject=Maths", "Tutorial=Fractions", "Exam Date=March 05, 2024 - 02:30 PM",
                "Status=Pass", "Your Score=72.5", "Passing Marks=50" }));

        const QVariantMap bare = ExamHistoryState::rowOf(record(R"({"exam_number":72})"));
        QCOMPARE(bare.value("subject").toString(), QStringLiteral("Unknown Subject"));
        QCOMPARE(bare.value("score").toString(), QStringLiteral("Score: 72 / N/A"));
        sheet.clear();
        for (const QVariant &row : bare.value("details").toList())
            sheet << row.toMap().value("value").toString();
        // Missing fields read "Not available", except the passing marks, which read "N/A".
        QCOMPARE(sheet,
            QStringList({ "Not available", "Not available", "Not available", "Not available", "72", "N/A" }));
    }

    void endpointByTutorialId_data()
    {
        QTest::addColumn<QVariant>("id");
        QTest::addColumn<QString>("endpoint");
        // An empty id asks for the whole history with no id segment. An integer and numeric text
        // give the same path.
        QTest::newRow("empty text: all") << QVariant(QString()) << "/student/exam/history";
        QTest::newRow("integer") << QVariant(42) << "/student/exam/history/42";
        QTest::newRow("numeric text") << QVariant(QStringLiteral("42")) << "/student/exam/history/42";
        // Slash, space and question mark are percent-encoded, so the id stays a single path
        // segment.
        QTest::newRow("one segment") << QVariant(QStringLiteral("a/b c?"))
                                     << "/student/exam/history/a%2Fb%20c%3F";
    }

    void endpointByTutorialId()
    {
        QFETCH(QVariant, id);
        QFETCH(QString, endpoint);
        m_rig->respond(endpoint, ScriptedResponse::json(success(threeExams)));
        ExamHistoryState state;
        state.setTutorialId(id);
        state.getExamList();
        QTRY_COMPARE(state.exams()->status(), Fetch::Finished);
        QCOMPARE(m_rig->requestsTo(endpoint).size(), 1);
        // The request went out as one path segment.
        QCOMPARE(m_rig->requestsTo(endpoint).first().path, ApiTestRig::path(endpoint));
        // These figures come from threeExams, the same as in the statistics test above.
        QCOMPARE(state.passCount(), 2);
        QCOMPARE(state.averageText(), QStringLiteral("40.0"));
        QCOMPARE(state.highestText(), QStringLiteral("80.0"));
        QCOMPARE(state.rows().size(), 3);
        QVERIFY(!state.empty());
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("console");

        // A "fail" envelope with HTTP 200 still counts as Finished, with an empty view, and its
        // data text is written to the console as an error.
        QTest::newRow("refused: empty view") << QByteArray(R"({"status":"fail","data":"Token expired"})")
                                             << 200 << false << "ERROR: Token expired";
        QTest::newRow("no data: empty view") << QByteArray(R"({"status":"success"})") << 200 << false << "";
        QTest::newRow("empty list") << success("[]") << 200 << false << "";
        // An HTTP error, a body that is not JSON, a JSON value that is not an envelope, non-list
        // data or a non-object record each make the fetch Failed with an error text.
        QTest::newRow("no answer") << QByteArray("{}") << 500 << true << "HTTP 500";
        QTest::newRow("not JSON") << QByteArray("<html>oops</html>") << 200 << true
                                  << "Response is not valid JSON";
        QTest::newRow("not an envelope") << QByteArray("[1,2]") << 200 << true << "";
        QTest::newRow("data not a list")
            << success(R"({"a":1})") << 200 << true << "Exam history: data is not a list: {a: 1}";
        QTest::newRow("record not an object")
            << success("[7]") << 200 << true << "Exam history: a record is not an object: 7";
    }

    void answers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        m_rig->respond(QStringLiteral("/student/exam/history"), ScriptedResponse::json(body, status));
        ExamHistoryState state;
        state.getExamList();
        QTRY_VERIFY(!state.exams()->pending());
        QFETCH(bool, failed);
        QCOMPARE(state.exams()->status(), failed ? Fetch::Failed : Fetch::Finished);
        // In every row the view is empty exactly when the fetch finished, and not shown as empty
        // when it failed.
        QCOMPARE(state.empty(), !failed);
        if (failed)
            QVERIFY(!state.exams()->error().isEmpty());
        QFETCH(QString, console);
        // An empty expected text means the console is not checked for that row.
        if (!console.isEmpty())
            QVERIFY2(m_rig->console.has(console), qPrintable(m_rig->console.lines().join('\n')));
    }

    // The first answer is delayed 600 ms. Switching the view sends a second request, whose faster
    // answer lands first, and the older one must then be ignored.
    void switchRefetchesAndTheNewestAnswerWins()
    {
        const QString endpoint = QStringLiteral("/student/exam/history/7");
        ScriptedResponse slow = ScriptedResponse::json(success(R"([{"status":"Fail"}])"));
        slow.delay = std::chrono::milliseconds(600);
        m_rig->respond(endpoint, slow);
        ExamHistoryState state;
        state.setTutorialId(7);
        // The chart view is the one shown at first.
        QVERIFY(state.showChart());
        QCOMPARE(state.viewLabel(), QStringLiteral("Chart View"));
        state.getExamList();
        QTRY_COMPARE(m_rig->requestsTo(endpoint).size(), 1);

        m_rig->respond(endpoint, ScriptedResponse::json(success(threeExams)));
        state.setShowChart(false);
        QCOMPARE(state.viewLabel(), QStringLiteral("List View"));
        // Switching the view starts a new fetch at once, so the fetch is pending before any answer
        // arrives.
        QVERIFY(state.exams()->pending());
        QTRY_COMPARE(state.exams()->status(), Fetch::Finished);
        QCOMPARE(m_rig->requestsTo(endpoint).size(), 2);
        QCOMPARE(state.passCount(), 2);
        // The older, slower answer arrives later and changes nothing.
        QTest::qWait(800);
        QCOMPARE(state.passCount(), 2);
        QCOMPARE(state.failCount(), 1);
        state.setShowChart(false); // no change, no request
        QCOMPARE(m_rig->requestsTo(endpoint).size(), 2);
    }

    void chartsAreDrawnFromTheStatistics()
    {
        m_rig->respond(QStringLiteral("/student/exam/history"), ScriptedResponse::json(success(threeExams)));
        ExamHistoryState state;
        // Before any fetch there is no line chart at all.
        QVERIFY(state.lineChart().isEmpty());
        state.getExamList();
        QTRY_COMPARE(state.exams()->status(), Fetch::Finished);
        const QVariantMap line = state.lineChart();
        QList<QPointF> points, curve;
        for (const QVariant &point : line.value("points").toList())
            points << point.toPointF();
        for (const QVariant &point : line.value("curve").toList())
            curve << point.toPointF();
        QCOMPARE(points, QList<QPointF>({ { 0, 80 }, { 1, 40 }, { 2, 0 } }));
        // The smoothed curve has more points than the data but starts and ends on the first and
        // last data points.
        QCOMPARE(curve.first(), QPointF(0, 80));
        QCOMPARE(curve.last(), QPointF(2, 0));
        QVERIFY(curve.size() > points.size());
        QCOMPARE(line.value("labels").toStringList(), QStringList({ "Exam 1", "Exam 2", "Exam 3" }));
        // The axis bounds run from 0 to the highest score (80) and from the first to the last
        // index (0 to 2).
        QCOMPARE((QList<double> { line.value("low").toDouble(), line.value("high").toDouble(),
                     line.value("left").toDouble(), line.value("right").toDouble() }),
            (QList<double> { 0, 80, 0, 2 }));

        const QVariantList pie = state.verdictSections();
        // Two pie sections: the passed one first with count 2, then the failed one with count 1.
        // Each label is its text and its count on two lines.
        QCOMPARE(pie.size(), 2);
        QCOMPARE(
            pie.at(0).toMap(), (QVariantMap { { "label", "C\n2" }, { "count", 2 }, { "passed", true } }));
        QCOMPARE(
            pie.at(1).toMap(), (QVariantMap { { "label", "NYC\n1" }, { "count", 1 }, { "passed", false } }));
        QVERIFY(state.hasPieData());

        // A list with only a Pending record has no pass or fail, so the pie has no data.
        m_rig->respond(QStringLiteral("/student/exam/history"),
            ScriptedResponse::json(success(R"([{"status":"Pending","exam_number":10}])")));
        state.getExamList();
        QTRY_COMPARE(state.exams()->status(), Fetch::Finished);
        QVERIFY(!state.hasPieData());
        QCOMPARE(state.passCount(), 0);
        QCOMPARE(state.failCount(), 0);
    }
};

QTEST_MAIN(tst_ExamHistoryState)
#include "tst_ExamHistoryState.moc"
