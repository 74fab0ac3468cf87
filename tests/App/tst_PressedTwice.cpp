// A button that sends acts once while its request runs: a second press of "SUBMIT FOR
// RESULTS", "PURCHASE SUBSCRIPTION", "SUBMIT YOUR FEEDBACK" or the tutor's send before
// the answer is in sends nothing more.
#include "ApiTestRig.h"
#include "DecodedJson.h"
#include "FakeVoice.h"
#include "TestHome.h"

#include "Library/LoaderOverlay.h"
#include "Parent/BuySubscriptionState.h"
#include "Student/Exams/ExamRecords.h"
#include "Student/Exams/TestState.h"
#include "Student/Home/FeedbackControllerState.h"
#include "Student/Tutor/LiveTeacherAudioState.h"

#include <QtTest>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

// One sending button: where its request goes, what the school answers, and the screen's
// state made ready with the button's action, which the test presses twice.
struct Button {
    // The test server path whose requests are counted; it is also the one given the slow answer.
    QString path;
    QByteArray answer;
    // Sets up the state and fills press with the call to make. It returns the state under shared
    // ownership, so the state outlives both presses, while press holds only a raw pointer to it.
    std::function<std::shared_ptr<QObject>(ApiTestRig &, std::function<void()> &press)> prepare;
};

ScriptedResponse slow(const QByteArray &body)
{
    ScriptedResponse answer = ScriptedResponse::json(body);
    // Held back 400 ms so the second press lands while the first request is still running. The
    // test's later 700 ms wait runs past this delay.
    answer.delay = 400ms;
    return answer;
}

Button examSubmit()
{
    return { ApiTestRig::path(QStringLiteral("/student/exam/finish")),
        R"({"status":"success","data":{"exam_status":"Pass","number_of_questions":0}})",
        [](ApiTestRig &rig, std::function<void()> &press) {
            // 101 matches the exam's tutorial_id below, so this history path is the one for that
            // exam.
            rig.respond(QStringLiteral("/student/exam/history/101"),
                ScriptedResponse::json(R"({"status":"success","data":[]})"));
            auto state = std::make_shared<TestState>();
            state->setExam(ExamRecord(
                DecodedJson::map(R"({"exam_id":"E-7","tutorial_id":101,"student_id":2,"questions":[]})")));
            // press captures the raw pointer; the shared pointer returned below keeps the state
            // alive while press is called.
            press = [raw = state.get()] { raw->submitForResults(); };
            return state;
        } };
}

Button purchase()
{
    return { ApiTestRig::path(QStringLiteral("/parent/purchase-membership")),
        R"({"status":"success","data":{"total_amount":0}})",
        [](ApiTestRig &rig, std::function<void()> &press) {
            rig.respond(QStringLiteral("/parent/subscriptions"),
                ScriptedResponse::json(R"({"status":"success","data":[]})"));
            rig.respond(QStringLiteral("/get-grade"),
                ScriptedResponse::json(R"({"status":"success","data":[{"id":1,"name":"Grade 7"}]})"));
            auto state = std::make_shared<BuySubscriptionState>();
            // The grades are loaded and polled for at most 100 times 20 ms, two seconds, so that
            // chooseGrade(0) picks from the one grade answered above.
            state->loadGrades();
            for (int wait = 0; wait < 100 && state->grades()->status() != Fetch::Finished; ++wait)
                QTest::qWait(20);
            state->setFirstName(QStringLiteral("Lena"));
            state->setLastName(QStringLiteral("Okafor"));
            state->setUserId(QStringLiteral("KS-2001"));
            state->setPassword(QStringLiteral("s3cret-Pw"));
            state->chooseGrade(0);
            press = [raw = state.get()] { raw->purchaseSubscription(); };
            return state;
        } };
}

Button feedback()
{
    return { ApiTestRig::path(QStringLiteral("/student/feedback")), R"({"status":"success"})",
        [](ApiTestRig &, std::function<void()> &press) {
            auto state = std::make_shared<FeedbackControllerState>();
            state->setRecord(DecodedJson::record(R"({"id":42})"));
            state->setFeedback(QStringLiteral("Nice"));
            press = [raw = state.get()] { raw->submitFeedback(); };
            return state;
        } };
}

Button tutorSend()
{
    return { QStringLiteral("/v1/chat/completions"), R"({"choices":[{"message":{"content":"Because."}}]})",
        [](ApiTestRig &rig, std::function<void()> &press) {
            // Points the settings' URLs at the test server; the last one is the chat path whose
            // requests are counted.
            TestHome::writeSettings(rig.baseUrl(), rig.server.url(QStringLiteral("/probe")),
                rig.server.url(QStringLiteral("/upload")),
                rig.server.url(QStringLiteral("/v1/chat/completions")));
            // Static so they outlive the state, which is given pointers to them; every run of this
            // row shares them.
            static ScriptedRecognizer recognizer;
            static QList<ScriptedSpeechEngine::Spoken> spoken;
            static int stops = 0;
            auto state = std::make_shared<LiveTeacherAudioState>();
            state->setSpeechRecognizer(&recognizer);
            state->setSpeechEngine(std::make_unique<ScriptedSpeechEngine>(&spoken, &stops));
            state->firstFrameDrawn();
            state->setInputText(QStringLiteral("Why is the sky blue?"));
            press = [raw = state.get()] { raw->sendText(); };
            return state;
        } };
}

} // namespace

// Lets Button be the column type of the data table.
Q_DECLARE_METATYPE(Button)

class TestPressedTwice : public QObject {
    Q_OBJECT

private slots:
    void aSecondPressWhileTheRequestRunsSendsNothing_data()
    {
        QTest::addColumn<Button>("button");
        QTest::newRow("SUBMIT FOR RESULTS") << examSubmit();
        QTest::newRow("PURCHASE SUBSCRIPTION") << purchase();
        QTest::newRow("SUBMIT YOUR FEEDBACK") << feedback();
        QTest::newRow("the tutor's send") << tutorSend();
    }

    void aSecondPressWhileTheRequestRunsSendsNothing()
    {
        QFETCH(Button, button);
        ApiTestRig rig;
        // The counted path gets the delayed answer; other paths the screen needs are answered
        // inside prepare.
        rig.server.respond(button.path, slow(button.answer));
        std::function<void()> press;
        const std::shared_ptr<QObject> state = button.prepare(rig, press);
        // An empty press would mean prepare set nothing to call.
        QVERIFY(press);

        press();
        // Waits for the first request to reach the server, so the second press comes while it is
        // still in flight.
        QTRY_COMPARE(rig.server.requestsTo(button.path).size(), 1);
        press();
        // Past the answer, and long enough for a second request to arrive.
        QTest::qWait(700);
        // Still one: the second press sent nothing, and the first answer has arrived by now.
        QCOMPARE(rig.server.requestsTo(button.path).size(), 1);
        // The overlay must be hidden once the single answer has been handled, even though a second
        // press came during the request.
        QVERIFY(!LoaderOverlay::instance()->isShown());
    }
};

QTEST_MAIN(TestPressedTwice)
#include "tst_PressedTwice.moc"
