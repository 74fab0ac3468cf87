// The wrong answers of a finished exam and the tutor question made of each: which answers
// count as wrong, the question's words and bounds, and the way to the tutor's tab.
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "NavigatorRequests.h"

#include "Library/JsonText.h"
#include "Library/Navigator.h"
#include "Student/Exams/ExamCompleteState.h"
#include "Student/Exams/ExamMistakes.h"
#include "Student/Exams/TestState.h"
#include "Student/Tutor/TutorDraft.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// A question whose second option is text, third is null and fourth is the number 5.5; the right
// answer is given by the caller.
QVariantMap question(const QString &text, const QVariant &answer)
{
    return { { "question", text }, { "option1", "x = 3" }, { "option2", "x = 4" }, { "option3", QVariant() },
        { "option4", 5.5 }, { "answer", answer } };
}

// Turned into record maps so results can be compared as QVariantList values.
QVariantList records(const QList<ExamMistake> &mistakes)
{
    QVariantList list;
    for (const ExamMistake &mistake : mistakes)
        list << mistake.toRecord();
    return list;
}

} // namespace

// Registered as a metatype so the data table can hold ExamMistake values.
Q_DECLARE_METATYPE(ExamMistake)

class tst_ExamMistakes : public QObject {
    Q_OBJECT

private slots:
    void tutorQuestion_data()
    {
        QTest::addColumn<ExamMistake>("mistake");
        QTest::addColumn<QString>("expected");

        const QString opening = QStringLiteral("I got this exam question wrong. Can you explain why?\n\n");
        // ExamMistake is built as question, chosen answer, right answer.
        QTest::newRow("plain") << ExamMistake { "Solve 2x + 3 = 11.", "A) x = 3", "B) x = 4" }
                               << opening
                + "Question: Solve 2x + 3 = 11.\nMy answer: A) x = 3\nThe right answer: B) x = 4";
        const QString longText = QString(1500, u'q');
        // A question longer than the limit keeps maxQuestionLength - 1 characters plus an
        // ellipsis, so it ends at exactly maxQuestionLength characters.
        QTest::newRow("long question cut")
            << ExamMistake { longText, "A) x = 3", "B) x = 4" }
            << opening + "Question: " + QString(ExamMistakes::maxQuestionLength - 1, u'q') + QChar(0x2026)
                + "\nMy answer: A) x = 3\nThe right answer: B) x = 4";
        // A CRLF followed by a space, a U+2028 separator and a newline inside an answer each
        // become a single space, so the question stays on its own line.
        QTest::newRow("line breaks of the school's text")
            << ExamMistake { "Solve\r\n 2x = 4\u2028now", "A)\nx = 3", "B) x = 2" }
            << opening + "Question: Solve 2x = 4 now\nMy answer: A) x = 3\nThe right answer: B) x = 2";
        // An empty chosen answer or an empty right answer each switch to their own sentence in
        // place of the labelled line.
        QTest::newRow("missing choice")
            << ExamMistake { "Solve 2x = 4.", "", "B) x = 2" }
            << opening + "Question: Solve 2x = 4.\nMy answer was not recorded.\nThe right answer: B) x = 2";
        QTest::newRow("right answer unknown")
            << ExamMistake { "Solve 2x = 4.", "A) x = 3", "" }
            << opening + "Question: Solve 2x = 4.\nMy answer: A) x = 3\nI was not told the right answer.";
    }

    void tutorQuestion()
    {
        QFETCH(ExamMistake, mistake);
        QFETCH(QString, expected);
        QCOMPARE(ExamMistakes::tutorQuestion(mistake), expected);
    }

    // "chosen" is one-based: 1 is option1, shown as "A)", and 2 is option2, shown as "B)".
    void wrongAnswers_data()
    {
        QTest::addColumn<QVariantMap>("question");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QVariantList>("mistakes");

        const QVariantMap wrong = ExamMistake { "Solve.", "A) x = 3", "B) x = 4" }.toRecord();
        // The right answer can be named by its option key or by its option text; both rows give
        // the same mistake.
        QTest::newRow("answer named by its key")
            << question("Solve.", "option2") << 1 << QVariantList { wrong };
        QTest::newRow("answer named by its text")
            << question("Solve.", "x = 4") << 1 << QVariantList { wrong };
        // A number option is printed as text after its letter, so 5.5 becomes "D) 5.5".
        QTest::newRow("a number choice") << question("Solve.",
            "option4") << 2 << QVariantList { ExamMistake { "Solve.", "B) x = 4", "D) 5.5" }.toRecord() };
        QTest::newRow("right") << question("Solve.", "option2") << 2 << QVariantList {};
        // With no right answer, or one naming an option that does not exist, no mistake is
        // recorded.
        QTest::newRow("answer unknown") << question("Solve.", QVariant()) << 1 << QVariantList {};
        QTest::newRow("answer names no choice") << question("Solve.", "option9") << 1 << QVariantList {};
        // The null option3 is shown as its letter alone, "C", with no text after it.
        QTest::newRow("answer names a hidden choice") << question("Solve.",
            "option3") << 1 << QVariantList { ExamMistake { "Solve.", "A) x = 3", "C" }.toRecord() };
        // A long choice keeps maxChoiceLength - 1 characters plus an ellipsis after its "A) "
        // prefix.
        QTest::newRow("long choice cut")
            << QVariantMap { { "question", "Q" }, { "option1", QString(500, u'a') }, { "option2", "b" },
                   { "answer", "option2" } }
            << 1
            << QVariantList { ExamMistake {
                   "Q", "A) " + QString(ExamMistakes::maxChoiceLength - 1, u'a') + QChar(0x2026), "B) b" }
                                  .toRecord() };
    }

    void wrongAnswers()
    {
        QFETCH(QVariantMap, question);
        QFETCH(int, chosen);
        QFETCH(QVariantList, mistakes);
        QCOMPARE(records(ExamMistakes::find({ question }, { chosen })), mistakes);
    }

    void theResultScreenGetsTheWrongAnswers()
    {
        ApiTestRig rig;
        rig.respond(
            QStringLiteral("/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
        rig.respond(QStringLiteral("/student/exam/finish"),
            ScriptedResponse::json(
                R"({"status":"success","data":{"number_of_questions":2,"right_answers":1,"wrong_answers":1,"exam_status":"Fail"}})"));
        QSignalSpy pushes(Navigator::instance(), &Navigator::pushRequested);
        TestState state;
        // With the answer lock at zero, both choices are accepted straight away.
        state.setAnswerLockMs(0);
        // The first question's right answer is option2 but option1 is chosen. The second's right
        // answer is option1 and option1 is chosen, so only the first is a mistake.
        state.setExam(ExamRecord(QVariantMap { { "exam_id", 1 },
            { "questions",
                QVariantList { question("First?", "option2"), question("Second?", "option1") } } }));
        QVERIFY(state.choose(0, 1));
        QVERIFY(state.choose(1, 1));
        QVERIFY(awaitTask(state.examComplete()));
        QTRY_COMPARE(pushes.size(), 1);
        // The mistakes travel to the result screen in the "mistakes" entry of the push's second
        // argument.
        QCOMPARE(pushes.first().at(1).toMap().value("mistakes").toList(),
            (QVariantList { ExamMistake { "First?", "A) x = 3", "B) x = 4" }.toRecord() }));
    }

    // The tutor opens over the result, which stays below it: back there, the next wrong
    // answer can be asked about too. Once the student continues, nothing opens any more.
    void askingOpensTheTutorOverTheResult()
    {
        // Asked in the order 1 then 0, so each question is matched by index and not by the order
        // of asking.
        const QList<ExamMistake> mistakes { { "First?", "A) x = 3", "B) x = 4" },
            { "Second?", "B) x = 4", "A) x = 3" } };
        QSignalSpy opened(Navigator::instance(), &Navigator::pushRequested);
        QSignalSpy replaced(Navigator::instance(), &Navigator::replaceAllRequested);
        ExamCompleteState outcome;
        outcome.setMistakes(records(mistakes));
        for (int index : { 1, 0 }) {
            outcome.askTutor(index);
            deliverNavigatorRequests();
            QCOMPARE(Navigator::screenName(opened.last().at(0).toUrl()), QStringLiteral("LiveTeacherAudio"));
            // The draft can be taken only once; a second take is empty.
            QCOMPARE(TutorDraft::take(), ExamMistakes::tutorQuestion(mistakes.at(index)));
            QCOMPARE(TutorDraft::take(), QString());
        }
        // After continueStudy, asking opens nothing and leaves no draft. The open count stays at 2
        // and no replace-all request is counted.
        outcome.continueStudy();
        outcome.askTutor(1); // the screen is already on its way out
        deliverNavigatorRequests();
        QCOMPARE(opened.size(), 2);
        QCOMPARE(replaced.size(), 0);
        QCOMPARE(TutorDraft::take(), QString());
    }
};

QTEST_MAIN(tst_ExamMistakes)
#include "tst_ExamMistakes.moc"
