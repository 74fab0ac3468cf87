// The exam history and report screens as QML with their Qt Charts, in a window, against a
// real HTTP server on loopback. Qt Charts needs QApplication: QTEST_MAIN makes one here.
#include "ApiTestRig.h"
#include "TestHome.h"
#include "TestQml.h"

#include "Library/Routes.h"
#include "Student/Home/MainNavState.h"

#include <QAbstractSeries>
#include <QApplication>
#include <QColor>
#include <QPieSeries>
#include <QPieSlice>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScatterSeries>
#include <QTest>

#include <memory>

// Shows the exam screens' QML in a real window and checks the state, the Qt Charts series and the
// shown texts through object names.
class tst_ExamScreens : public QObject {
    Q_OBJECT
    std::unique_ptr<ApiTestRig> m_rig;

    // The series called `series` of the chart called `chart` in the window.
    template<typename Series>
    static Series *seriesOf(QQuickWindow *window, const char *chart, const char *series)
    {
        // The chart is looked up by object name and its QML series(name) method is called; the
        // result is null when there is no chart, no such series, or a series of another type.
        QObject *view = TestQml::namedObject(window, QString::fromLatin1(chart));
        QAbstractSeries *found = nullptr;
        if (view)
            QMetaObject::invokeMethod(view, "series", Q_RETURN_ARG(QAbstractSeries *, found),
                Q_ARG(QString, QString::fromLatin1(series)));
        return qobject_cast<Series *>(found);
    }

    static QPoint centreOf(QQuickItem *item)
    {
        // The item's centre in window coordinates, rounded to whole pixels for QTest's mouse
        // events.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

private slots:
    void initTestCase() { TestHome::identify(); }
    void init()
    {
        // The activity endpoint is answered, since the screens log events there.
        m_rig = std::make_unique<ApiTestRig>();
        m_rig->respond(
            QStringLiteral("/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
    }
    void cleanup() { m_rig.reset(); }

    void reportIsTheFourthTab()
    {
        // Tab index 3, the fourth tab counting from 0, opens ExamReport, and each route name
        // resolves to its QML file.
        QCOMPARE(MainNavState::screenFor(3), QStringLiteral("ExamReport"));
        QCOMPARE(
            Routes::fileOf(QStringLiteral("ExamReport")), QStringLiteral("Student/Exams/ExamReport.qml"));
        QCOMPARE(
            Routes::fileOf(QStringLiteral("ExamHistory")), QStringLiteral("Student/Exams/ExamHistory.qml"));
    }

    void reportSelectsFromRowsAndFromThePie()
    {
        m_rig->respond(QStringLiteral("/student/exam/average-scores"),
            ScriptedResponse::json(
                R"({"status":"success","data":[{"subject_name":"Maths","average_number":6},)"
                R"({"subject_name":"Physics","average_number":2}]})"));
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Exams/ExamReport"));
        QVERIFY(window);
        QObject *report = nullptr;
        // The double parentheses let the assignment sit inside QTRY_VERIFY, which retries until
        // the QML object named reportState exists.
        QTRY_VERIFY((report = TestQml::namedObject(window, QStringLiteral("reportState"))));
        QQuickItem *row = nullptr;
        QTRY_VERIFY(
            (row = qobject_cast<QQuickItem *>(TestQml::namedObject(window, QStringLiteral("subjectRow1")))));
        // The grow-in is awaited so that the chart's geometry and labels are final before they are
        // read.
        QTRY_COMPARE(report->property("animationValue").toDouble(), 1.0);
        QVERIFY(TestQml::texts(window).contains(QStringLiteral("Avg: 6.0")));

        // The pie is drawn in the subjects' colours, in order from nine o'clock.
        auto *sections = seriesOf<QPieSeries>(window, "reportPie", "pieSections");
        auto *selection = seriesOf<QPieSeries>(window, "reportPie", "pieSelection");
        QVERIFY(sections && selection);
        QCOMPARE(sections->count(), 2);
        QCOMPARE(sections->slices().at(0)->label(), QStringLiteral("75.0%"));
        // Qt Charts counts angles clockwise from twelve o'clock, so 270 starts the first slice at
        // nine o'clock.
        QCOMPARE(sections->pieStartAngle(), 270.0);
        QCOMPARE(sections->slices().at(0)->color(), QColor(QStringLiteral("#4285F4")));
        QCOMPARE(sections->slices().at(1)->color(), QColor(QStringLiteral("#EA4335")));

        // Clicking the second subject's row selects index 1.
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(row));
        QTRY_COMPARE(report->property("touchedIndex").toInt(), 1);
        // The selected section alone shows in the upper series, its label larger.
        QTRY_COMPARE(selection->slices().at(1)->color(), QColor(QStringLiteral("#EA4335")));
        QCOMPARE(selection->slices().at(0)->color().alpha(), 0);
        // The selected slice's label is set in 14 pixels, the others stay at 12.
        QCOMPARE(sections->slices().at(1)->labelFont().pixelSize(), 14);
        QCOMPARE(sections->slices().at(0)->labelFont().pixelSize(), 12);
        auto *badge = qobject_cast<QQuickItem *>(TestQml::namedObject(window, QStringLiteral("reportBadge")));
        QVERIFY(badge && badge->isVisible());
        QTRY_VERIFY(TestQml::texts(window).contains(QStringLiteral("(2.0)")));
        // A second click on the same row clears the selection and hides the badge.
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(row));
        QTRY_COMPARE(report->property("touchedIndex").toInt(), -1);
        QVERIFY(!badge->isVisible());
        QCOMPARE(selection->slices().at(1)->color().alpha(), 0);

        // Hovering over the upper half of the pie selects the first subject, in the list too.
        auto *chart = qobject_cast<QQuickItem *>(TestQml::namedObject(window, QStringLiteral("reportPie")));
        QVERIFY(chart);
        // The plot area is in the chart item's coordinates, so its centre is mapped to the scene
        // before the mouse is moved there.
        const QRectF plot = chart->property("plotArea").toRectF();
        const QPoint top = chart->mapToScene(plot.center() + QPointF(0, -60)).toPoint();
        // Moving one pixel aside first makes the final move a real change of position, so the
        // hover is delivered at the target.
        QTest::mouseMove(window, top + QPoint(1, 0));
        QTest::mouseMove(window, top);
        QTRY_COMPARE(report->property("touchedIndex").toInt(), 0);
        auto *first = qobject_cast<QQuickItem *>(TestQml::namedObject(window, QStringLiteral("subjectRow0")));
        // The selection from the pie also marks the matching row in the list.
        QVERIFY(first && first->property("selected").toBool());
        // Moving onto the row, outside the pie, clears the hover selection.
        QTest::mouseMove(window, centreOf(row));
        QTRY_COMPARE(report->property("touchedIndex").toInt(), -1);

        // The whole screen, selections included, is served by a single request.
        QCOMPARE(m_rig->requestsTo(QStringLiteral("/student/exam/average-scores")).size(), 1);
    }

    void historyShowsTheChartsThenTheListAndADetailSheet()
    {
        // The tutorial id becomes part of the path.
        const QString endpoint = QStringLiteral("/student/exam/history/42");
        m_rig->respond(endpoint,
            ScriptedResponse::json(
                R"({"status":"success","data":[{"status":"Pass","exam_number":80,"passing_marks":50,)"
                R"("created_at":"2024-03-05 14:30:00","subject_name":"Maths","title":"Fractions"},)"
                R"({"status":"Fail","exam_number":40},{"status":"Pass"}]})"));
        QQmlApplicationEngine engine;
        // The third argument sets the screen's tutorialId property to 42.
        QQuickWindow *window = TestQml::show(
            engine, QStringLiteral("Student/Exams/ExamHistory"), QStringLiteral("tutorialId: 42"));
        QVERIFY(window);
        QTRY_VERIFY(TestQml::namedObject(window, QStringLiteral("lineChart")));
        // "40.0" is awaited as the sign that the answer has been shown.
        QTRY_VERIFY(TestQml::texts(window).contains(QStringLiteral("40.0")));
        QStringList shown = TestQml::texts(window);
        for (const char *text :
            { "Performance Overview", "80.0", "Chart View", "Performance Trend", "C vs NYC" })
            QVERIFY2(shown.contains(QLatin1String(text)), text);
        QCOMPARE(m_rig->requestsTo(endpoint).size(), 1);
        // The charts were filled from the answer: "Exam N" labels on the bottom axis.
        auto *lineChart = TestQml::namedObject(window, QStringLiteral("lineChart"));
        QVERIFY(lineChart);
        QAbstractSeries *series = nullptr;
        // The same lookup as seriesOf, written inline, for the scatter series of exam dots.
        QVERIFY(QMetaObject::invokeMethod(lineChart, "series", Q_RETURN_ARG(QAbstractSeries *, series),
            Q_ARG(QString, QStringLiteral("examDots"))));
        auto *dots = qobject_cast<QScatterSeries *>(series);
        QVERIFY(dots);
        QTRY_COMPARE(dots->count(), 3);
        // Each dot's x is its position in the list and its y is the exam number: the second exam
        // gives (1, 40).
        QCOMPARE(dots->points().at(1), QPointF(1, 40));
        // Passed in green, not passed in red accent.
        auto *verdicts = seriesOf<QPieSeries>(window, "verdictChart", "verdicts");
        QVERIFY(verdicts);
        QCOMPARE(verdicts->count(), 2);
        QCOMPARE(verdicts->slices().at(0)->label(), QStringLiteral("C\n2"));
        QCOMPARE(verdicts->slices().at(0)->color(), QColor(QStringLiteral("#4CAF50")));
        QCOMPARE(verdicts->slices().at(1)->color(), QColor(QStringLiteral("#FF5252")));

        auto *toggle = qobject_cast<QQuickItem *>(TestQml::namedObject(window, QStringLiteral("viewSwitch")));
        QVERIFY(toggle);
        // Switching the view fetches the history again, making a second request.
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(toggle));
        QTRY_COMPARE(m_rig->requestsTo(endpoint).size(), 2);
        QQuickItem *card = nullptr;
        QTRY_VERIFY(
            (card = qobject_cast<QQuickItem *>(TestQml::namedObject(window, QStringLiteral("examCard0")))));
        QTRY_VERIFY(TestQml::texts(window).contains(QStringLiteral("List View")));
        shown = TestQml::texts(window);
        // The list shows the date as "Mar 05, 2024" and the score as exam_number / passing_marks;
        // records without them show "Unknown date" and "N/A".
        for (const char *text :
            { "Mar 05, 2024", "Maths", "Pass", "Score: 80 / 50", "Unknown date", "Score: N/A / N/A" })
            QVERIFY2(shown.contains(QLatin1String(text)), text);

        // The card is clicked only once its layout has a size, so its centre lies on the card.
        QTRY_VERIFY(card->width() > 0);
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(card));
        QObject *sheet = nullptr;
        // The sheet is looked up from the root object by object name.
        QTRY_VERIFY(
            (sheet = engine.rootObjects().first()->findChild<QObject *>(QStringLiteral("detailSheet"))));
        QTRY_VERIFY(sheet->property("opened").toBool());
        shown = TestQml::texts(window);
        // The sheet shows the full date with a 12-hour time: 14:30:00 becomes "02:30 PM".
        for (const char *text :
            { "Exam Detail", "Subject", "Fractions", "March 05, 2024 - 02:30 PM", "Passing Marks" })
            QVERIFY2(shown.contains(QLatin1String(text)), text);
        // Opening the detail sheet sends no request.
        QCOMPARE(m_rig->requestsTo(endpoint).size(), 2);
    }

    void historyErrorViewRetries()
    {
        // Without a tutorial id the plain history address is asked.
        const QString endpoint = QStringLiteral("/student/exam/history");
        m_rig->respond(endpoint, ScriptedResponse::json("{}", 500));
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Exams/ExamHistory"));
        QVERIFY(window);
        QTRY_VERIFY(TestQml::texts(window).contains(QStringLiteral("Oops! Something went wrong")));
        // The answer is changed before the retry, so the second request gets an empty success
        // list.
        m_rig->respond(endpoint, ScriptedResponse::json(R"({"status":"success","data":[]})"));
        QQuickItem *retry = nullptr;
        // The button is found by its type and text, and the first match is kept.
        for (QQuickItem *item : TestQml::visualTree(window->contentItem()))
            if (!retry && item->inherits("QQuickAbstractButton")
                && item->property("text").toString() == QLatin1String("Try Again"))
                retry = item;
        QVERIFY(retry);
        QTest::mouseClick(window, Qt::LeftButton, {}, centreOf(retry));
        QTRY_VERIFY(TestQml::texts(window).contains(QStringLiteral("No Exam History Found")));
        // The retry is the second request, and the empty list shows the no-history view.
        QCOMPARE(m_rig->requestsTo(endpoint).size(), 2);
    }
};

QTEST_MAIN(tst_ExamScreens)
#include "tst_ExamScreens.moc"
