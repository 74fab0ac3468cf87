// The exam flow's state: set-up, taking and result, against a real HTTP server on loopback.
#include "ApiTestRig.h"
#include "AwaitTask.h"

#include "Library/JsonText.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Service/SchoolAnswer.h"
#include "Student/Exams/ExamApi.h"
#include "Student/Exams/ExamCompleteState.h"
#include "Student/Exams/StartYourExamState.h"
#include "Student/Exams/TestState.h"

#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Registers ScriptedResponse as a metatype, so it can be a column in the data-driven tests.
Q_DECLARE_METATYPE(ScriptedResponse)

namespace {
using Fields = QList<QPair<QString, QString>>;
const QString createEndpoint = QStringLiteral("/student/exam/create");
const QString finishEndpoint = QStringLiteral("/student/exam/finish");
const QString eventEndpoint = QStringLiteral("/student/activity/add");

// Decodes a fixture with JsonText and returns its map; bad JSON stops the whole run through
// qFatal, because no test could be trusted on it.
QVariantMap decodedMap(const QByteArray &json)
{
    QVariant value;
    QString error;
    if (!JsonText::decode(json, value, error))
        qFatal("bad fixture: %s", qPrintable(error));
    return value.toMap();
}

// Three questions; the second has no third option (null) but a fourth and a fifth, the
// third has a choice "0" and a choice false, which are shown.
const QByteArray examFixture = R"({"exam_id":"E-7","tutorial_id":101,"student_id":2.0,"questions":[
    {"id":11,"question":"Solve 2x + 3 = 11.","option1":"x = 3","option2":"x = 4","option3":"x = 7","option4":"x = 5.5","answer":"option2"},
    {"id":12,"question":"Which value?","option1":"2","option2":3,"option3":null,"option4":1.0,"option5":"10","answer":"option4"},
    {"id":"13","question":42,"option1":0,"option2":false,"option3":"","answer":2}]})";

// The tutorial record sent to the set-up and the taking states; passing_marks 50.0 keeps its
// written form "50.0".
const QVariantMap tutorial = decodedMap(R"({"id":101,"subject_id":1,"grade_id":3,"subject_name":"Mathematics",
    "title":"Linear Equations","allowed_time":30,"load_q_per_exam":3,"passing_marks":50.0})");

// The letters of the choices shown for the current question, in order.
QStringList letters(const TestState &state)
{
    QStringList shown;
    for (const QVariant &choice : state.choices())
        shown << choice.toMap().value(QStringLiteral("letter")).toString();
    return shown;
}
} // namespace

class tst_ExamStates : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ApiTestRig> m_rig;

    // A TestState on the fixture exam with every question answered by `choices`.
    static void answer(TestState &state, const QList<int> &choices)
    {
        for (int choice : choices)
            QVERIFY(state.choose(state.questionIndex(), choice));
    }

private slots:
    void init()
    {
        m_rig = std::make_unique<ApiTestRig>();
        // Every test answers the activity endpoint, since finishing an exam logs an event there.
        m_rig->respond(eventEndpoint, ScriptedResponse::json(R"({"status":"success"})"));
    }
    void cleanup() { m_rig.reset(); }

    // ---- set-up

    void setupShowsTheRecordsValuesAsText()
    {
        StartYourExamState setup;
        QVariantMap record = tutorial;
        record.remove(QStringLiteral("grade_id"));
        setup.setTutorial(JsonRecord(record));
        // Values are shown as text: the subject in upper case, numbers as they were written.
        QCOMPARE(setup.subjectName(), QStringLiteral("MATHEMATICS"));
        QCOMPARE(setup.allowedTime(), QStringLiteral("30"));
        QCOMPARE(setup.questionCount(), QStringLiteral("3"));
        QCOMPARE(setup.totalMarks(), QStringLiteral("50.0")); // as the school wrote it
        QCOMPARE(StartYourExamState::examTypes(),
            (QStringList { "Tutorial Specific", "Lower Order", "Medium Order", "Higher Order" }));
        // An empty record shows "null" for its missing values.
        setup.setTutorial(JsonRecord());
        QCOMPARE(setup.allowedTime(), QStringLiteral("null"));
    }

    void createSendsTheFourFieldsAndOpensTheExam_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("withGrade");
        QTest::addColumn<Fields>("sent");
        // Without a chosen type the default is "Tutorial Specific"; a record without grade_id
        // sends "null" in its place, and the four fields keep this order.
        QTest::newRow("default type") << QString() << true
                                      << Fields { { "tutorial_id", "101" }, { "subject_id", "1" },
                                             { "grade_id", "3" }, { "exam_type", "Tutorial Specific" } };
        QTest::newRow("higher order, no grade")
            << "Higher Order" << false
            << Fields { { "tutorial_id", "101" }, { "subject_id", "1" }, { "grade_id", "null" },
                   { "exam_type", "Higher Order" } };
    }

    void createSendsTheFourFieldsAndOpensTheExam()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, withGrade);
        QFETCH(Fields, sent);
        m_rig->respond(createEndpoint,
            ScriptedResponse::json(
                R"({"status":"success","message":"Exam created","data":)" + examFixture + "}"));
        // Both singletons are spied on: the navigator for the screen push, the overlay for its
        // show and hide.
        QSignalSpy pushes(Navigator::instance(), &Navigator::pushRequested);
        QSignalSpy overlay(LoaderOverlay::instance(), &LoaderOverlay::shownChanged);
        StartYourExamState setup;
        QVariantMap record = tutorial;
        if (!withGrade)
            record.remove(QStringLiteral("grade_id"));
        setup.setTutorial(JsonRecord(record));
        if (!chosen.isEmpty())
            setup.setExamType(chosen);

        // awaitTask waits for the create task to end and yields whether it succeeded.
        QVERIFY(awaitTask(setup.create()));

        QCOMPARE(m_rig->requestsTo(createEndpoint).size(), 1);
        QCOMPARE(m_rig->requestsTo(createEndpoint).first().fields, sent);
        QCOMPARE(overlay.size(), 2); // shown for the call, then hidden
        QVERIFY(!LoaderOverlay::instance()->isShown());
        // The push may come after the task ends, hence the retry.
        QTRY_COMPARE(pushes.size(), 1);
        QCOMPARE(Navigator::screenName(pushes.first().at(0).toUrl()), QStringLiteral("Test"));
        const QVariantMap properties = pushes.first().at(1).toMap();
        // The exam screen gets the answer's data, exactly as decoded, and the same record.
        QCOMPARE(properties.value("exam").value<ExamRecord>().fields(),
            decodedMap("{\"data\":" + examFixture + "}").value("data").toMap());
        QCOMPARE(properties.value("tutorial").value<JsonRecord>().fields(), record);
        // The chosen type stays for the next start.
        QCOMPARE(setup.examType(), chosen.isEmpty() ? QStringLiteral("Tutorial Specific") : chosen);
    }

    void createFailuresLeaveTheScreenAsItWas_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("notice");
        // A refusal prints its message after "ERROR: ", and a refusal without a message prints
        // "ERROR: null".
        QTest::newRow("refused") << ScriptedResponse::json(R"({"status":"error","message":"No exam here."})")
                                 << "ERROR: No exam here.";
        QTest::newRow("refused without message")
            << ScriptedResponse::json(R"({"status":"error"})") << "ERROR: null";
        // An HTML 500 and a connection dropped before the headers both give the unreachable text;
        // an answer that is not an envelope, or whose data is not an object, gives the malformed
        // text.
        QTest::newRow("server error")
            << ScriptedResponse::html("<html>oops</html>", 500) << "ERROR: " + SchoolTexts::unreachable();
        QTest::newRow("connection dropped")
            << ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders)
            << "ERROR: " + SchoolTexts::unreachable();
        QTest::newRow("not an envelope")
            << ScriptedResponse::json("[1,2]") << "ERROR: " + SchoolTexts::malformed();
        QTest::newRow("data not an object") << ScriptedResponse::json(R"({"status":"success","data":"soon"})")
                                            << "ERROR: " + SchoolTexts::malformed();
    }

    void createFailuresLeaveTheScreenAsItWas()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, notice);
        m_rig->respond(createEndpoint, answer);
        QSignalSpy pushes(Navigator::instance(), &Navigator::pushRequested);
        StartYourExamState setup;
        setup.setTutorial(JsonRecord(tutorial));
        setup.setExamType(QStringLiteral("Lower Order"));
        // Every failure makes create() end false, with the overlay hidden and creating cleared.
        QVERIFY(!awaitTask(setup.create()));
        QVERIFY(!LoaderOverlay::instance()->isShown());
        QVERIFY(!setup.creating());
        QVERIFY2(m_rig->console.lines().contains(notice), qPrintable(m_rig->console.lines().join('\n')));
        // The short wait gives a late push time to arrive before it is counted as absent.
        QTest::qWait(20);
        QCOMPARE(pushes.size(), 0);
        // The chosen type survives the failure.
        QCOMPARE(setup.examType(), QStringLiteral("Lower Order"));
    }

    // ---- taking

    void progressIsTruncatedAndCountsDown()
    {
        TestState state;
        // A lock of 0 lets one answer follow another at once.
        state.setAnswerLockMs(0);
        state.setExam(ExamRecord(decodedMap(examFixture)));
        QCOMPARE(state.questionCount(), 3);
        // The percentage is truncated, not rounded: 1/3 is 33% and 2/3 is 66%; the counter stays
        // at 3/3 once all are answered, while the remaining count reaches 0.
        const QStringList expected[] = { { "Progress: 0%", "Question 1/3", "3 remaining" },
            { "Progress: 33%", "Question 2/3", "2 remaining" },
            { "Progress: 66%", "Question 3/3", "1 remaining" },
            { "Progress: 100%", "Question 3/3", "0 remaining" } };
        for (int step = 0; step < 4; ++step) {
            QCOMPARE((QStringList { state.progressText(), state.counterText(), state.remainingText() }),
                expected[step]);
            QCOMPARE(state.completed(), step == 3);
            // choose() takes the index of the current question, which equals the step here.
            if (step < 3)
                QVERIFY(state.choose(step, 1));
        }
        QCOMPARE(state.progress(), 100.0);
        // After the last answer no choices are shown and index 3 is refused, leaving exactly three
        // answers.
        QVERIFY(state.choices().isEmpty());
        QVERIFY(!state.choose(3, 1));
        QCOMPARE(state.answers().size(), 3);
    }

    void lettersKeepTheirPlacesAndTheChoiceIsRecorded()
    {
        TestState state;
        state.setAnswerLockMs(0);
        state.setExam(ExamRecord(decodedMap(examFixture)));
        // The first question has options 1 to 4, shown as A to D.
        QCOMPARE(letters(state), (QStringList { "A", "B", "C", "D" }));
        QCOMPARE(state.questionText(), QStringLiteral("Solve 2x + 3 = 11."));
        // Chooses C on the first question, which moves to the second.
        answer(state, { 3 });

        // option3 null: A, B, D, E; the texts are the text forms.
        QCOMPARE(letters(state), (QStringList { "A", "B", "D", "E" }));
        // The third shown choice is option4, whose number 1.0 is shown as "1.0".
        QCOMPARE(state.choices().at(2).toMap().value("text").toString(), QStringLiteral("1.0"));
        // Option 3 is not shown, so choosing it is refused and the question stays current.
        QVERIFY(!state.choose(1, 3)); // C is not shown
        QVERIFY(state.choose(1, 4));
        const OrderedJson::Object recorded = state.answers().last();
        QCOMPARE(recorded.value("answerKey").toString(), QStringLiteral("option4"));
        // The recorded value keeps its JSON type: 1.0 stays a double, not text.
        QCOMPARE(recorded.value("answerValue").typeId(), QMetaType::Double);

        // 0 and false are shown; "" is not.
        QCOMPARE(letters(state), (QStringList { "A", "B" }));
        QCOMPARE(state.questionText(), QStringLiteral("42"));
        QCOMPARE(state.choices().at(1).toMap().value("text").toString(), QStringLiteral("false"));
    }

    void answersAreSentByteExact()
    {
        TestState state;
        state.setAnswerLockMs(0);
        state.setExam(ExamRecord(decodedMap(examFixture)));
        answer(state, { 3, 4, 2 });
        // Each entry takes exam_id, tutorial_id and student_id from the exam, question_id exactly
        // as the question gave it, the chosen key and value, and the question's raw answer; field
        // order and forms such as 2.0, 1.0 and false are kept byte for byte.
        QCOMPARE(state.answersJson(),
            QStringLiteral(
                R"([{"exam_id":"E-7","tutorial_id":101,"student_id":2.0,"question_id":11,"answerKey":"option3","answerValue":"x = 7","answer":"option2"},)"
                R"({"exam_id":"E-7","tutorial_id":101,"student_id":2.0,"question_id":12,"answerKey":"option4","answerValue":1.0,"answer":"option4"},)"
                R"({"exam_id":"E-7","tutorial_id":101,"student_id":2.0,"question_id":"13","answerKey":"option2","answerValue":false,"answer":2}])"));
    }

    // Going back shows the earlier choice; keeping it (next) or changing it leaves one
    // answer per question, in order, and the progress never drops.
    void previousKeepsTheEarlierAnswerToKeepOrChange()
    {
        TestState state;
        state.setAnswerLockMs(0);
        state.setExam(ExamRecord(decodedMap(examFixture)));
        // There is no previous question at the start, and next() is refused while the current
        // question is unanswered.
        QVERIFY(!state.previous());
        QVERIFY(!state.next()); // nothing answered yet
        answer(state, { 1, 5 });
        // Going back to the second question shows its earlier choice E (5) and keeps both answers,
        // and the progress stays at 66%.
        QVERIFY(state.previous());
        QCOMPARE(state.questionIndex(), 1);
        QCOMPARE(state.chosen(), 5);
        QCOMPARE(state.answers().size(), 2);
        QCOMPARE((QStringList { state.progressText(), state.counterText(), state.remainingText() }),
            (QStringList { "Progress: 66%", "Question 2/3", "1 remaining" }));
        QVERIFY(state.previous());
        QCOMPARE(state.chosen(), 1);
        // next() keeps the answer already given and moves on.
        QVERIFY(state.next()); // kept: question 1 answered by A still
        // Choosing D replaces the second question's answer instead of adding one.
        answer(state, { 4 }); // changed: question 2 now D
        QCOMPARE(state.questionIndex(), 2);
        // 0 means no choice yet on the question now shown.
        QCOMPARE(state.chosen(), 0);
        QVERIFY(!state.next()); // the third is not answered yet
        answer(state, { 2 });
        QVERIFY(state.completed());
        // From the completion card, previous() returns to the last question with its choice.
        QVERIFY(state.previous()); // from the completion card back to the last question
        QCOMPARE(state.chosen(), 2);
        QVERIFY(state.next());
        QVERIFY(state.completed());
        QCOMPARE(state.answers().size(), 3);
        QStringList keys;
        for (const OrderedJson::Object &entry : state.answers())
            keys << entry.value("question_id").toString() + "=" + entry.value("answerKey").toString();
        // One answer per question, in question order, holding the latest choices.
        QCOMPARE(keys, (QStringList { "11=option1", "12=option4", "13=option2" }));
    }

    void aSecondClickRightAfterAnAnswerIsIgnored()
    {
        TestState state;
        // A 60-second lock refuses any choice made soon after an answer.
        state.setAnswerLockMs(60000);
        state.setExam(ExamRecord(decodedMap(examFixture)));
        QVERIFY(state.choose(0, 1));
        // The refused press still leaves the exam on the second question, where the first answer
        // moved it.
        QVERIFY(!state.choose(1, 1)); // the double click's second press on the next card
        QCOMPARE(state.questionIndex(), 1);
        // An index that is no longer current is refused as well.
        QVERIFY(!state.choose(0, 2)); // an answer for a question no longer shown
        // Setting the lock to 0 lifts it at once.
        state.setAnswerLockMs(0);
        QVERIFY(state.choose(1, 1));
    }

    void anExamWithoutQuestionsSubmitsAnEmptyList_data()
    {
        QTest::addColumn<QByteArray>("exam");
        // An empty list, a value that is not a list, and a missing key all leave the exam without
        // questions.
        QTest::newRow("empty list") << QByteArray(R"({"exam_id":1,"questions":[]})");
        QTest::newRow("no list") << QByteArray(R"({"exam_id":1,"questions":"none"})");
        QTest::newRow("no key") << QByteArray(R"({"exam_id":1})");
    }

    void anExamWithoutQuestionsSubmitsAnEmptyList()
    {
        QFETCH(QByteArray, exam);
        m_rig->respond(finishEndpoint,
            ScriptedResponse::json(R"({"status":"error","message":"No answers were submitted."})"));
        TestState state;
        state.setExam(ExamRecord(decodedMap(exam)));
        // Without questions the exam is complete at once and shows 0/0.
        QVERIFY(state.completed());
        QCOMPARE((QStringList { state.progressText(), state.counterText(), state.remainingText() }),
            (QStringList { "Progress: 0%", "Question 0/0", "0 remaining" }));
        // Finishing still sends an empty answers list; the school's refusal makes the task fail.
        QVERIFY(!awaitTask(state.examComplete()));
        QCOMPARE(m_rig->requestsTo(finishEndpoint).first().fields, (Fields { { "answers", "[]" } }));
    }

    void finishLogsTheEventAndOpensTheResult()
    {
        const QByteArray result
            = R"({"exam_id":5,"total_number":100,"number_of_questions":3,"passing_marks":50.0,"right_answers":2,"wrong_answers":1,"exam_number":67,"exam_status":"Pass"})";
        m_rig->respond(
            finishEndpoint, ScriptedResponse::json(R"({"status":"success","data":)" + result + "}"));
        QSignalSpy pushes(Navigator::instance(), &Navigator::pushRequested);
        TestState state;
        state.setAnswerLockMs(0);
        state.setExam(ExamRecord(decodedMap(examFixture)));
        QVariantMap episode = tutorial;
        // A tutorial record without subject_name makes the event send "null" for it.
        episode.remove(QStringLiteral("subject_name")); // an episode record without it sends "null"
        state.setTutorial(JsonRecord(episode));
        answer(state, { 1, 1, 1 });
        const QString sent = state.answersJson();

        QVERIFY(awaitTask(state.examComplete()));

        // The single field sent is the answers text exactly as answersJson() gives it.
        QCOMPARE(m_rig->requestsTo(finishEndpoint).first().fields, (Fields { { "answers", sent } }));
        QVERIFY(!LoaderOverlay::instance()->isShown());
        QTRY_COMPARE(pushes.size(), 1);
        QCOMPARE(Navigator::screenName(pushes.first().at(0).toUrl()), QStringLiteral("ExamComplete"));
        // The result screen gets the answer's data unchanged.
        QCOMPARE(
            pushes.first().at(1).toMap().value("result").value<ExamResult>().fields(), decodedMap(result));
        QTRY_COMPARE(m_rig->requestsTo(eventEndpoint).size(), 1);
        // The event's first seven fields are checked in order; the key field is read on its own.
        const Fields event = m_rig->requestsTo(eventEndpoint).first().fields.mid(0, 7);
        QCOMPARE(event,
            (Fields { { "subject_name", "null" }, { "video", "Linear Equations" }, { "total_number", "100" },
                { "passing_marks", "50.0" }, { "right_answers", "2" }, { "wrong_answers", "1" },
                { "exam_status", "Pass" } }));
        QCOMPARE(m_rig->requestsTo(eventEndpoint).first().field("key"), QStringLiteral("EXAM_COMPLETED"));
        // Submitting changes nothing here: the result is pushed above.
        QVERIFY(state.completed());
        QCOMPARE(state.answersJson(), sent);
    }

    void aFailedFinishKeepsTheAnswers_data()
    {
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QString>("notice");
        QTest::newRow("refused") << ScriptedResponse::json(
            R"({"status":"error","message":"Exam not found."})")
                                 << "ERROR: Exam not found.";
        QTest::newRow("server error")
            << ScriptedResponse::html("<html>oops</html>", 502) << "ERROR: " + SchoolTexts::unreachable();
        // The answer was lost: the exam history, which cannot be read here, decides
        // (tst_ExamFinishCheck looks further).
        QTest::newRow("connection dropped") << ScriptedResponse::dropped(ScriptedResponse::Drop::MidBody)
                                            << "ERROR: The result could not be confirmed: the connection was "
                                               "lost before the school answered, "
                                               "and its exam history could not be read. Your answers may "
                                               "have arrived: look at the exam history "
                                               "before you send them again.";
    }

    void aFailedFinishKeepsTheAnswers()
    {
        QFETCH(ScriptedResponse, answer);
        QFETCH(QString, notice);
        m_rig->respond(finishEndpoint, answer);
        QSignalSpy pushes(Navigator::instance(), &Navigator::pushRequested);
        TestState state;
        state.setAnswerLockMs(0);
        state.setExam(ExamRecord(decodedMap(examFixture)));
        // this-> is needed because the fetched local named answer hides the member function of the
        // same name.
        this->answer(state, { 2, 2, 2 });
        const QString sent = state.answersJson();
        QVERIFY(!awaitTask(state.examComplete()));
        QVERIFY(!LoaderOverlay::instance()->isShown());
        QVERIFY(!state.submitting());
        QVERIFY2(m_rig->console.lines().contains(notice), qPrintable(m_rig->console.lines().join('\n')));
        QVERIFY(state.completed());
        // After any failure the exam stays complete with the same answers, ready to be sent again.
        QCOMPARE(state.answersJson(), sent);
        // Pressing again sends the same answers.
        m_rig->respond(finishEndpoint, ScriptedResponse::json(R"({"status":"success","data":{}})"));
        QVERIFY(awaitTask(state.examComplete()));
        QCOMPARE(m_rig->requestsTo(finishEndpoint).last().field("answers"), sent);
        QTRY_COMPARE(m_rig->requestsTo(eventEndpoint).size(), 1);
    }

    // ---- result

    void resultFollowsTheVerdict_data()
    {
        // Columns: the result, whether it passes, the percentage text, the ring fraction and the
        // total, correct and wrong counts as text.
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<bool>("passed");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<qreal>("ring");
        QTest::addColumn<QStringList>("counts");
        // 3 of 5 right gives 60%; 2 of 3 gives 66.7%, rounded to 67%.
        QTest::newRow("Pass 3/5") << QByteArray(
            R"({"exam_status":"Pass","number_of_questions":5,"right_answers":3,"wrong_answers":2})")
                                  << true << "60%" << 0.6 << QStringList { "5", "3", "2" };
        QTest::newRow("Fail 2/3") << QByteArray(
            R"({"exam_status":"Fail","number_of_questions":3,"right_answers":2,"wrong_answers":1})")
                                  << false << "67%" << 2.0 / 3 << QStringList { "3", "2", "1" };
        // Only "Pass" with a capital passes; "pass" does not, and the missing wrong count shows as
        // 0.
        QTest::newRow("pass in lower case")
            << QByteArray(R"({"exam_status":"pass","number_of_questions":2,"right_answers":2})") << false
            << "100%" << 1.0 << QStringList { "2", "2", "0" };
        // With 0 questions the percentage is 0%, not a division by zero.
        QTest::newRow("0 questions") << QByteArray(
            R"({"exam_status":"Fail","number_of_questions":0,"right_answers":0,"wrong_answers":0})")
                                     << false << "0%" << 0.0 << QStringList { "0", "0", "0" };
        QTest::newRow("counts absent") << QByteArray(R"({"exam_status":"Pass","number_of_questions":4})")
                                       << true << "0%" << 0.0 << QStringList { "4", "0", "0" };
        // A total given as the string "4" is shown as written but not used as a number, so the
        // percentage is 0%.
        QTest::newRow("total not a number")
            << QByteArray(R"({"exam_status":"Pass","number_of_questions":"4","right_answers":3})") << true
            << "0%" << 0.0 << QStringList { "4", "3", "0" };
        // A missing total shows "null", while null counts show "0".
        QTest::newRow("total absent") << QByteArray(R"({"right_answers":null,"wrong_answers":null})") << false
                                      << "0%" << 0.0 << QStringList { "null", "0", "0" };
        // 1 of 8 is 12.5%, which rounds up to 13%; the right count keeps its written form "1.0".
        QTest::newRow("half rounds up")
            << QByteArray(R"({"exam_status":"Pass","number_of_questions":8,"right_answers":1.0})") << true
            << "13%" << 0.125 << QStringList { "8", "1.0", "0" };
    }

    void resultFollowsTheVerdict()
    {
        QFETCH(QByteArray, result);
        QFETCH(bool, passed);
        QFETCH(QString, figure);
        QFETCH(qreal, ring);
        QFETCH(QStringList, counts);
        ExamCompleteState outcome;
        outcome.setResult(ExamResult(decodedMap(result)));
        QCOMPARE(outcome.passed(), passed);
        QCOMPARE(outcome.percentText(), figure);
        // The ring fraction is compared with a tolerance, since 2/3 has no exact binary form.
        QVERIFY(qAbs(outcome.ringFraction() - ring) < 1e-9);
        QCOMPARE((QStringList { outcome.totalText(), outcome.correctText(), outcome.wrongText() }), counts);
        const QStringList looks { outcome.badgeIcon(), outcome.bannerTitle(), outcome.ringLabel(),
            outcome.animationSource(), outcome.heading() };
        // The icon, banner, ring label, animation and heading all follow the verdict together.
        if (passed)
            QCOMPARE(looks,
                (QStringList { "check_circle", "Congratulations!", "Passed",
                    "qrc:/assets/Data/gold-medal-lottie.json", "Excellent work!" }));
        else
            QCOMPARE(looks,
                (QStringList { "star", "Good Effort!", "Try Again", "qrc:/assets/Data/exam.json",
                    "You can do better next time!" }));
    }

    void statisticIconsFollowTheirLabels()
    {
        // Each statistic label maps to its own icon name.
        QCOMPARE(
            ExamCompleteState::statIcon(QStringLiteral("Total Questions")), QStringLiteral("assignment"));
        QCOMPARE(ExamCompleteState::statIcon(QStringLiteral("Correct Answers")),
            QStringLiteral("check_circle_outline"));
        QCOMPARE(
            ExamCompleteState::statIcon(QStringLiteral("Wrong Answers")), QStringLiteral("highlight_off"));
    }
};

QTEST_MAIN(tst_ExamStates)
#include "tst_ExamStates.moc"
