// A hand-in whose answer is lost: the school's exam history decides what the student is
// told, and nothing is sent again by itself.
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "DecodedJson.h"

#include "Library/JsonText.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Student/Exams/ExamRecords.h"
#include "Student/Exams/TestState.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Registered as a metatype so the data table below can hold ScriptedResponse values in its columns
// and QFETCH can read them back.
Q_DECLARE_METATYPE(ScriptedResponse)

namespace {
// The hand-in is sent here. Each test expects exactly one request to it, so any resend after a
// lost answer would fail the count.
const QString finishEndpoint = QStringLiteral("/student/exam/finish");
// The history path ends in 101, the tutorial_id of the exam below, so the check reads that
// tutorial's history.
const QString historyEndpoint = QStringLiteral("/student/exam/history/101");

// An exam of no questions: the hand-in is there at once.
const QByteArray exam = R"({"exam_id":"E-7","tutorial_id":101,"student_id":2,"questions":[]})";
// A record with a Fail status that appears in both history answers of the "found" and "not found"
// rows, so on its own it never counts as the new hand-in.
const QByteArray earlier
    = R"({"created_at":"2026-12-01 10:00:00","status":"Fail","exam_number":40,"passing_marks":50,"title":"Fractions"})";
// The record that stands for the hand-in. Its Pass status and 4 right answers are what the result
// screen is later checked to show.
const QByteArray handedIn
    = R"({"created_at":"2026-12-18 09:00:00","status":"Pass","exam_number":80,"passing_marks":50,"title":"Fractions","right_answers":4,"wrong_answers":1})";

// Wraps the records in a success envelope, joined by commas; an empty list gives "data":[].
ScriptedResponse history(const QList<QByteArray> &records)
{
    return ScriptedResponse::json(R"({"status":"success","data":[)" + records.join(',') + "]}");
}
} // namespace

// Each test starts from a fresh rig whose finish endpoint drops the connection, so every hand-in
// loses its answer unless a test scripts another reply.
class TestExamFinishCheck : public QObject {
    Q_OBJECT
    std::unique_ptr<ApiTestRig> m_rig;

private slots:
    void init()
    {
        m_rig = std::make_unique<ApiTestRig>();
        // The activity endpoint always answers success, so the finish endpoint is the only request
        // that fails.
        m_rig->respond(
            QStringLiteral("/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
        // The connection closes before any response headers are sent, which is the lost answer
        // this file is about.
        m_rig->respond(finishEndpoint, ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders));
    }
    // Resetting the rig between rows keeps one row's requests and console lines out of the next
    // row's counts.
    void cleanup() { m_rig.reset(); }

    void aLostAnswerIsCheckedInTheExamHistory_data()
    {
        // "before" is the history answer read before the hand-in and "after" the one read once the
        // finish answer is lost. "opened" says whether the result screen opens, and "notice" is
        // the console line the student sees.
        QTest::addColumn<ScriptedResponse>("before");
        QTest::addColumn<ScriptedResponse>("after");
        QTest::addColumn<bool>("opened");
        QTest::addColumn<QString>("notice");
        // A 500 answer with an HTML body, standing for a history that cannot be read.
        const ScriptedResponse failed = ScriptedResponse::html("<p>down</p>", 500);
        // The later list holds one record more than the earlier one, the handed-in exam, so it is
        // found.
        QTest::newRow("found")
            << history({ earlier }) << history({ earlier, handedIn }) << true
            << "SUCCESS: The school's answer was lost, so the result could not be confirmed "
               "at once; its exam history shows this exam as handed in.";
        // An equal record listed twice now is new once.
        QTest::newRow("found beside an equal one")
            << history({ handedIn }) << history({ handedIn, handedIn }) << true
            << "SUCCESS: The school's answer was lost, so the result could not be confirmed at once; its "
               "exam "
               "history shows this exam as handed in.";
        // Both lists are the same, so no new record exists and the student is told to send the
        // answers again.
        QTest::newRow("not found")
            << history({ earlier }) << history({ earlier }) << false
            << "ERROR: The result could not be confirmed: the connection was lost before "
               "the school answered, and its exam history has no record of these "
               "answers. Press SUBMIT FOR RESULTS to send them again.";
        // Shared by two rows. In "no list before" the later list does hold handedIn, but with no
        // earlier list there is nothing to compare it with, so the history still counts as unread.
        const QString unread = QStringLiteral("ERROR: The result could not be confirmed: the connection was "
                                              "lost before the school answered, and "
                                              "its exam history could not be read. Your answers may have "
                                              "arrived: look at the exam history before "
                                              "you send them again.");
        QTest::newRow("lookup failed") << history({ earlier }) << failed << false << unread;
        QTest::newRow("no list before") << failed << history({ earlier, handedIn }) << false << unread;
    }

    void aLostAnswerIsCheckedInTheExamHistory()
    {
        QFETCH(ScriptedResponse, before);
        QFETCH(ScriptedResponse, after);
        QFETCH(bool, opened);
        QFETCH(QString, notice);
        // The first history request gets "before" and the second gets "after", in that order.
        m_rig->server.respondInTurn(ApiTestRig::path(historyEndpoint), { before, after });
        QSignalSpy pushes(Navigator::instance(), &Navigator::pushRequested);
        TestState state;
        state.setExam(ExamRecord(DecodedJson::map(exam)));

        QCOMPARE(awaitTask(state.examComplete()), opened);

        // Exactly one finish request in every row: a lost answer never triggers a resend.
        QCOMPARE(m_rig->requestsTo(finishEndpoint).size(), 1);
        QCOMPARE(m_rig->requestsTo(historyEndpoint).size(), 2);
        // The loading overlay and the submitting flag are cleared whatever the outcome.
        QVERIFY(!LoaderOverlay::instance()->isShown());
        QVERIFY(!state.submitting());
        QVERIFY2(m_rig->console.lines().contains(notice), qPrintable(m_rig->console.lines().join('\n')));
        // When nothing opens, the 100 ms wait gives a late push or a late second hand-in time to
        // show up before the counts are checked.
        if (!opened) {
            QTest::qWait(100);
            QCOMPARE(pushes.size(), 0);
            QCOMPARE(m_rig->requestsTo(finishEndpoint).size(), 1);
            return;
        }
        // The result as far as the record tells it: its verdict and counts.
        QTRY_COMPARE(pushes.size(), 1);
        QCOMPARE(Navigator::screenName(pushes.first().at(0).toUrl()), QStringLiteral("ExamComplete"));
        const ExamResult result = pushes.first().at(1).toMap().value("result").value<ExamResult>();
        QCOMPARE(result.value("exam_status").toString(), QStringLiteral("Pass"));
        QCOMPARE(JsonText::of(result.value("right_answers")), QStringLiteral("4"));
        // The count is 0 because the exam has no questions; the handedIn record has no such field.
        QCOMPARE(JsonText::of(result.value("number_of_questions")), QStringLiteral("0"));
    }

    // An answer that came is not looked up: the history is read once, before the hand-in.
    void anAnsweredHandInReadsTheHistoryOnce()
    {
        // Here the finish endpoint answers, so the check after a lost answer never runs.
        m_rig->respond(finishEndpoint,
            ScriptedResponse::json(
                R"({"status":"success","data":{"exam_status":"Pass","number_of_questions":0}})"));
        m_rig->respond(historyEndpoint, history({ earlier }));
        TestState state;
        state.setExam(ExamRecord(DecodedJson::map(exam)));
        QVERIFY(awaitTask(state.examComplete()));
        // Only the read before the hand-in happens, so the count is one.
        QCOMPARE(m_rig->requestsTo(historyEndpoint).size(), 1);
        QCOMPARE(m_rig->requestsTo(finishEndpoint).size(), 1);
    }
};

// No GUI application object is created; the test needs only the event loop and networking.
QTEST_GUILESS_MAIN(TestExamFinishCheck)
#include "tst_ExamFinishCheck.moc"
