// The performance report: its one request and event, shares, bands, palette, the shared
// selection and the grow-in, against a real HTTP server on loopback.
#include "ApiTestRig.h"
#include "TestHome.h"

#include "Student/Exams/ExamReportState.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The one address the report asks; each test scripts its answer here and later counts the requests
// that reached it.
const QString endpoint = QStringLiteral("/student/exam/average-scores");

// Builds a success envelope with one record per value, named S0, S1, … in order, the average
// written as a JSON number with one decimal; e.g. {6, 2} gives
// [{"subject_name":"S0","average_number":6.0},{"subject_name":"S1","average_number":2.0}].
QByteArray averages(const QList<double> &values)
{
    QStringList records;
    for (qsizetype i = 0; i < values.size(); ++i)
        records << QStringLiteral(R"({"subject_name":"S%1","average_number":%2})")
                       .arg(i)
                       .arg(QString::number(values.at(i), 'f', 1));
    return R"({"status":"success","data":[)" + records.join(',').toUtf8() + "]}";
}

// Takes one key from every row map as text, in row order, so row lists compare as string lists; a
// row without the key gives an empty string.
QStringList column(const QVariantList &rows, const char *key)
{
    QStringList values;
    for (const QVariant &row : rows)
        values << row.toMap().value(QLatin1String(key)).toString();
    return values;
}

} // namespace

// Drives ExamReportState directly, without QML, with a fresh rig per test so scripted answers and
// recorded requests never carry over between tests.
class tst_ExamReportState : public QObject {
    Q_OBJECT
    std::unique_ptr<ApiTestRig> m_rig;

    // A report opened against `body`, its answer taken, at full size.
    std::unique_ptr<ExamReportState> opened(const QByteArray &body, bool growIn = false)
    {
        // The answer is scripted before the report exists, so the request sent by open() already
        // finds it.
        m_rig->respond(endpoint, ScriptedResponse::json(body));
        auto report = std::make_unique<ExamReportState>();
        report->setGrowIn(growIn);
        report->open();
        // QTRY_VERIFY returns from the enclosing function when it fails; inside a void lambda that
        // return is legal, which it would not be in a function returning the report.
        [&] { QTRY_VERIFY(!report->scores()->pending()); }();
        return report;
    }

private slots:
    void initTestCase() { TestHome::identify(); }
    void init()
    {
        // The activity endpoint is answered too, because opening a report also logs a viewed event
        // there.
        m_rig = std::make_unique<ApiTestRig>();
        m_rig->respond(
            QStringLiteral("/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
    }
    void cleanup() { m_rig.reset(); }

    void sharesOfTheSum()
    {
        // 6 and 2 sum to 8, so the shares are 6/8 = 75.0% and 2/8 = 25.0%; the section's value
        // keeps the raw average, not its share.
        auto report = opened(averages({ 6, 2 }));
        QCOMPARE(column(report->rows(), "average"), QStringList({ "6.0", "2.0" }));
        QCOMPARE(column(report->sections(), "label"), QStringList({ "75.0%", "25.0%" }));
        QCOMPARE(report->sections().at(0).toMap().value("value").toDouble(), 6.0);
        // shareText rounds to one decimal: 2/3 = 0.6667 gives "66.7%".
        QCOMPARE(ExamReportState::shareText(2, 3), QStringLiteral("66.7%"));
    }

    void bandsAndBars()
    {
        // The band follows the average: 8.0 and 12.5 are Good (0), 6.0 is still Fair (1), 5.9 and
        // -3.0 are Low (2), so 6.0 is the lowest Fair value.
        auto report = opened(averages({ 8.0, 6.0, 5.9, 12.5, -3.0 }));
        QCOMPARE(column(report->rows(), "band"), QStringList({ "0", "1", "2", "0", "2" }));
        // Pins the enum's numbers, since rows carry the band as a plain number.
        QCOMPARE((QList<int> { ExamReportState::Good, ExamReportState::Fair, ExamReportState::Low }),
            (QList<int> { 0, 1, 2 }));
        // Fills are average / 10 clamped to 0..1, e.g. 5.9 gives 0.59; they are printed with two
        // decimals so that floating error cannot make the comparison flaky.
        QStringList fills;
        for (const QVariant &row : report->rows())
            fills << QString::number(row.toMap().value("fill").toDouble(), 'f', 2);
        // The bar stays within its track: 12.5 fills it, -3 leaves it empty.
        QCOMPARE(fills, QStringList({ "0.80", "0.60", "0.59", "1.00", "0.00" }));
    }

    void selectionFromRowsAndFromThePie()
    {
        auto report = opened(averages({ 6, 2 }));
        // Counts every change of the selection; setting the index it already has emits nothing,
        // which the final count depends on.
        QSignalSpy touched(report.get(), &ExamReportState::touchedIndexChanged);
        QCOMPARE(report->touchedIndex(), -1);

        // Row taps toggle.
        report->tapRow(1);
        // With nothing selected, tapping row 1 selects it, and the badge shows its name and its
        // average in parentheses.
        QCOMPARE(report->touchedIndex(), 1);
        QCOMPARE(report->badge().value("name").toString(), QStringLiteral("S1"));
        QCOMPARE(report->badge().value("average").toString(), QStringLiteral("(2.0)"));
        // The selected section's radius grows to 90 over time, hence the retry, while the base
        // radius stays 80.
        QTRY_COMPARE(report->selectedRadius(), 90.0);
        QCOMPARE(report->radius(), 80.0);
        // 6 and 2: the first section runs clockwise from the left to the bottom, the
        // second fills the lower left quarter; the badge sits outside its middle.
        QCOMPARE(qRound(report->badgeOffset().x()), qRound(-99 * std::sqrt(0.5)));
        QCOMPARE(qRound(report->badgeOffset().y()), qRound(99 * std::sqrt(0.5)));
        // Tapping the selected row again clears the selection and empties the badge.
        report->tapRow(1);
        QCOMPARE(report->touchedIndex(), -1);
        QVERIFY(report->badge().isEmpty());

        // The pointer selects what is under it.
        report->pointAt(0, -60); // top
        QCOMPARE(report->touchedIndex(), 0);
        // (-50, 50) lies about 70.7 from the centre, in the lower left, within the second section.
        report->pointAt(-50, 50); // lower left
        QCOMPARE(report->touchedIndex(), 1);
        // At distance 10 the point falls inside the 40 hole, so nothing is under it.
        report->pointAt(10, 0); // in the open centre
        QCOMPARE(report->touchedIndex(), -1);
        // Distance 85 is outside radius 80, and the section there is not enlarged, so it does not
        // count.
        report->pointAt(0, -85); // beyond an unselected section
        QCOMPARE(report->touchedIndex(), -1);
        report->pointAt(0, -60);
        QTRY_COMPARE(report->selectedRadius(), 90.0);
        // Once section 0 is selected and grown to 90, distance 85 falls inside it and keeps it
        // selected.
        report->pointAt(0, -85); // within the enlarged one
        QCOMPARE(report->touchedIndex(), 0);
        report->releasePointer();
        QCOMPARE(report->touchedIndex(), -1);
        // Seven changes: tap on, tap off, top, lower left, centre, top again, release; the pointer
        // moves that leave the index unchanged add none.
        QCOMPARE(touched.count(), 7);
    }

    void oneRequestAndOneEventWhileGrowingIn()
    {
        // Three subjects are scripted and open() is called twice, to show that the second call
        // sends no extra request and emits no extra content change.
        m_rig->respond(endpoint, ScriptedResponse::json(averages({ 6, 2, 9 })));
        ExamReportState report;
        QSignalSpy content(&report, &ExamReportState::contentChanged);
        QSignalSpy geometry(&report, &ExamReportState::geometryChanged);
        // Before open() the grow-in value is 0.
        QCOMPARE(report.animationValue(), 0.0);
        report.open();
        report.open();
        // The grow-in runs from 0 to 1 within three seconds, emitting geometry many times on the
        // way, while the content changes only once, when the answer arrives.
        QTRY_COMPARE_WITH_TIMEOUT(report.animationValue(), 1.0, 3000);
        QVERIFY(geometry.count() > 10);
        QCOMPARE(content.count(), 1);
        QCOMPARE(m_rig->requestsTo(endpoint).size(), 1);
        // The viewed event is sent once and may arrive after the answer, hence the retry; its key
        // field names the event.
        QTRY_COMPARE(m_rig->requestsTo(QStringLiteral("/student/activity/add")).size(), 1);
        QCOMPARE(m_rig->requestsTo(QStringLiteral("/student/activity/add")).first().field("key"),
            QStringLiteral("exam_report_viewed"));
        // At the end of the grow-in the pie has full size: radius 80 with a hole of 40.
        QCOMPARE(report.radius(), 80.0);
        QCOMPARE(report.holeRadius(), 40.0);
    }

    void oddRecords()
    {
        // The first record has no name and its average is a string, the second has a null average:
        // they show as "Unknown Subject" with 0.0 and as 0.0; only the number 4 counts, so the
        // total is 4 and a pie is drawn.
        auto report = opened(
            R"({"status":"success","data":[{"average_number":"7.5"},)"
            R"({"subject_name":"Art","average_number":null},{"subject_name":"Bio","average_number":4}]})");
        QCOMPARE(column(report->rows(), "name"), QStringList({ "Unknown Subject", "Art", "Bio" }));
        QCOMPARE(column(report->rows(), "average"), QStringList({ "0.0", "0.0", "4.0" }));
        QVERIFY(report->hasPie());
    }

    void pieNeedsAPositiveTotal_data()
    {
        // Columns: the averages sent, whether a pie is expected, and the expected share labels.
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<bool>("pie");
        QTest::addColumn<QStringList>("shares");
        QTest::newRow("all zero") << QList<double> { 0, 0 } << false << QStringList();
        QTest::newRow("negative total") << QList<double> { -4, 1 } << false << QStringList();
        // The -2 is counted as 0 in the sum: 6 + 0 + 2 = 8, giving 75.0%, 0.0% and 25.0%.
        QTest::newRow("a negative one counts as 0")
            << QList<double> { 6, -2, 2 } << true << QStringList({ "75.0%", "0.0%", "25.0%" });
    }

    void pieNeedsAPositiveTotal()
    {
        QFETCH(QList<double>, values);
        auto report = opened(averages(values));
        QTEST(report->hasPie(), "pie");
        // Every record keeps its row even when no pie can be drawn.
        QCOMPARE(report->rows().size(), values.size());
        // Without a pie there are no sections, so no labels.
        QTEST(column(report->sections(), "label"), "shares");
        // Pointing at the ring where a pie would be selects nothing when there is none.
        report->pointAt(0, -60);
        if (!report->hasPie())
            QCOMPARE(report->touchedIndex(), -1);
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Columns: the body with its HTTP status, whether the fetch ends Failed, and whether an
        // ERROR line reaches the console.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<bool>("reported");

        // A 500 with an empty object ends as Finished and empty, and prints no error.
        QTest::newRow("no answer: empty, nothing said") << QByteArray("{}") << 500 << false << false;
        // A refusal ends as Finished and empty too, but its message is printed after "ERROR: ".
        QTest::newRow("refused: empty, reported")
            << QByteArray(R"({"status":"fail","data":"Nope"})") << 200 << false << true;
        QTest::newRow("empty list") << QByteArray(R"({"status":"success","data":[]})") << 200 << false
                                    << false;
        // Data of the wrong shape fails the fetch, and a failed fetch is not reported as empty.
        QTest::newRow("data not a list")
            << QByteArray(R"({"status":"success","data":"x"})") << 200 << true << false;
        QTest::newRow("record not an object")
            << QByteArray(R"({"status":"success","data":[1]})") << 200 << true << false;
    }

    void answers()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        m_rig->respond(endpoint, ScriptedResponse::json(body, status));
        ExamReportState report;
        report.open();
        QTRY_VERIFY(!report.scores()->pending());
        QFETCH(bool, failed);
        QCOMPARE(report.scores()->status(), failed ? Fetch::Failed : Fetch::Finished);
        // The report is empty exactly when the fetch did not fail.
        QCOMPARE(report.empty(), !failed);
        QFETCH(bool, reported);
        QCOMPARE(m_rig->console.has(QStringLiteral("ERROR: ")), reported);
        if (reported)
            QVERIFY(m_rig->console.has(QStringLiteral("ERROR: Nope")));
    }
};

QTEST_MAIN(tst_ExamReportState)
#include "tst_ExamReportState.moc"
