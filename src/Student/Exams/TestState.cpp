/*
 * Keeps the progress through one exam: the questions from the exam record, one answer object and
 * one choice per answered question, and the index of the question shown, which equals the question
 * count on the completion card. choose() writes an answer and moves on, previous() and next() move
 * over answered questions, and each of these emits progressChanged so every derived text refreshes
 * together. examComplete() reads the exam history, sends the answers and, when the outcome is
 * unknown, reads the history again through confirmFinish().
 */
#include "TestState.h"

#include "Library/Console.h"
#include "Library/Detach.h"
#include "Library/FormFields.h"
#include "Library/JsonText.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"
#include "Service/Analytics.h"
#include "Service/SchoolRecords.h"
#include "Student/Exams/ExamApi.h"
#include "Student/Exams/ExamMistakes.h"

#include <QGuiApplication>
#include <QPointer>
#include <QStyleHints>

#include <cmath>

namespace {
// Indexed by choice - 1, so a hidden choice does not shift the letters of the others.
const QString letters = QStringLiteral("ABCDE");
}

// The lock defaults to the platform's double-click interval; when the running application is not a
// QGuiApplication, it is 400 ms instead.
TestState::TestState(QObject *parent)
    : QObject(parent),
      m_answerLockMs(qobject_cast<QGuiApplication *>(QCoreApplication::instance())
              ? QGuiApplication::styleHints()->mouseDoubleClickInterval()
              : 400)
{
}

void TestState::setExam(const ExamRecord &exam)
{
    m_exam = exam;
    m_questions = exam.questions();
    m_answers.clear();
    m_chosen.clear();
    m_questionIndex = 0;
    // An invalid timer means no lock, so the first question can be answered at once.
    m_sinceAnswer.invalidate();
    emit examChanged();
    emit progressChanged();
}

void TestState::setTutorial(const JsonRecord &tutorial)
{
    m_tutorial = tutorial;
    emit tutorialChanged();
}

void TestState::setAnswerLockMs(int ms)
{
    if (m_answerLockMs == ms)
        return;
    m_answerLockMs = ms;
    emit answerLockMsChanged();
}

qreal TestState::progress() const
{
    if (questionCount() == 0)
        return 0;
    // Counts answers, not the index: with 3 questions and 2 answered, going back to the first
    // still gives 2 / 3 * 100 = 66.67.
    return qreal(m_answers.size()) / questionCount() * 100.0;
}

QString TestState::progressText() const
{
    // std::trunc turns 66.67 into 66 rather than rounding it to 67.
    return tr("Progress: %1%").arg(qint64(std::trunc(progress())));
}

QString TestState::counterText() const
{
    // On the completion card the index equals the count, so qMin keeps 3 questions at "Question
    // 3/3" instead of "Question 4/3".
    return tr("Question %1/%2").arg(qMin(m_questionIndex + 1, questionCount())).arg(questionCount());
}

QString TestState::remainingText() const
{
    return tr("%n remaining", nullptr, questionCount() - int(m_answers.size()));
}

QVariantMap TestState::currentQuestion() const
{
    // The completion check keeps at() from reading past the last question.
    return completed() ? QVariantMap() : m_questions.at(m_questionIndex);
}

QString TestState::questionText() const
{
    return completed() ? QString() : JsonText::of(currentQuestion().value(QStringLiteral("question")));
}

QVariantList TestState::choices() const
{
    QVariantList shown;
    if (completed())
        return shown;
    const QVariantMap question = currentQuestion();
    // Options come from the keys "option1" to "option5"; each shown entry keeps its number so that
    // choose() can match it.
    for (int choice = 1; choice <= 5; ++choice) {
        const QString text = JsonText::of(question.value(QStringLiteral("option") + QString::number(choice)));
        if (text.isEmpty() || text == QLatin1String("null"))
            continue;
        shown << QVariantMap { { QStringLiteral("choice"), choice },
            { QStringLiteral("letter"), QString(letters.at(choice - 1)) }, { QStringLiteral("text"), text } };
    }
    return shown;
}

int TestState::chosen() const
{
    // m_chosen has entries only for answered questions, which come first, so an index beyond its
    // size means no choice yet.
    return m_questionIndex < m_chosen.size() ? m_chosen.at(m_questionIndex) : 0;
}

QString TestState::answersJson() const
{
    return OrderedJson::write(m_answers);
}

bool TestState::choose(int question, int choice)
{
    // question must match the shown index, so a tap meant for a question already left is ignored.
    if (completed() || question != m_questionIndex || m_submitting)
        return false;
    // The timer is invalid before the first answer and after previous(), so the lock then does not
    // apply.
    if (m_sinceAnswer.isValid() && m_sinceAnswer.elapsed() < m_answerLockMs)
        return false;
    bool shown = false;
    // Only a choice shown for this question counts: with "option4" null, choose(i, 4) returns
    // false.
    for (const QVariant &entry : choices())
        shown = shown || entry.toMap().value(QStringLiteral("choice")).toInt() == choice;
    if (!shown)
        return false;
    const OrderedJson::Object answer = m_exam.answerFor(currentQuestion(), choice);
    // An answer to a question seen again replaces its old one; otherwise the index equals the
    // number of answers, so appending keeps them in question order.
    if (m_questionIndex < m_answers.size()) {
        m_answers[m_questionIndex] = answer;
        m_chosen[m_questionIndex] = choice;
    } else {
        m_answers.append(answer);
        m_chosen.append(choice);
    }
    ++m_questionIndex;
    m_sinceAnswer.start();
    emit progressChanged();
    return true;
}

bool TestState::previous()
{
    if (m_questionIndex == 0 || m_submitting)
        return false;
    --m_questionIndex;
    // Lifts the lock, so the earlier question can be answered again straight away.
    m_sinceAnswer.invalidate();
    emit progressChanged();
    return true;
}

bool TestState::next()
{
    // canGoNext() needs an answered question, so next() never skips past an unanswered one and the
    // answered questions stay first.
    if (!canGoNext() || m_submitting)
        return false;
    ++m_questionIndex;
    emit progressChanged();
    return true;
}

void TestState::setSubmitting(bool submitting)
{
    if (m_submitting == submitting)
        return;
    m_submitting = submitting;
    emit submittingChanged();
}

QString TestState::historyTutorialId() const
{
    // The exam record's own tutorial_id is used when present; otherwise the id of the tutorial
    // record.
    const QVariant examTutorial = m_exam.fields().value(QStringLiteral("tutorial_id"));
    return JsonText::of(examTutorial.isValid() ? examTutorial : m_tutorial.value(QStringLiteral("id")));
}

QCoro::Task<ApiResult<ExamResult>> TestState::confirmFinish(
    QString tutorialId, ApiResult<QList<QVariantMap>> before, int questionCount)
{
    Console::line(QStringLiteral("Exam finish: the answer was lost; reading the school's exam history"));
    // Read after the answer was lost, to compare with the list read before the answers went out.
    const ApiResult<QList<QVariantMap>> after = co_await ExamApi::historyNow(tutorialId);
    // Without both lists nothing can be concluded, so the notice says to look at the history
    // before sending again.
    if (!before.ok() || !after.ok())
        co_return ApiResult<ExamResult>::failure(
            tr("The result could not be confirmed: the connection was lost before the school answered, and "
               "its exam history could not be read. Your answers may have arrived: look at the exam history "
               "before you send them again."));
    // The exam is looked for among the history entries new since the earlier read; the last of
    // them becomes the result.
    const QList<QVariantMap> added = SchoolRecords::newSince(before.value(), after.value());
    if (added.isEmpty())
        co_return ApiResult<ExamResult>::failure(
            tr("The result could not be confirmed: the connection was lost before the school answered, and "
               "its exam history has no record of these answers. Press SUBMIT FOR RESULTS to send them "
               "again."));
    RestClient::success(tr("The school's answer was lost, so the result could not be confirmed at once; its "
                           "exam history shows this exam as handed in."));
    co_return ApiResult<ExamResult>::success(ExamApi::resultFromHistory(added.constLast(), questionCount));
}

void TestState::submitForResults()
{
    detach(examComplete(), QStringLiteral("Exam submission"));
}

QCoro::Task<bool> TestState::examComplete()
{
    // Refuses while a hand-in runs or before every question is answered.
    if (m_submitting || !completed())
        co_return false;
    setSubmitting(true);
    QPointer<TestState> self(this);
    // Everything needed after the awaits is copied now, since this object may be gone when they
    // complete.
    const QString answers = answersJson();
    const JsonRecord tutorial = m_tutorial;
    QVariantList mistakes;
    for (const ExamMistake &mistake : ExamMistakes::find(m_questions, m_chosen))
        mistakes << mistake.toRecord();
    const QString tutorialId = historyTutorialId();
    const int count = questionCount();
    ApiResult<ExamResult> result = ApiResult<ExamResult>::failure({});
    {
        const LoaderOverlayScope overlay;
        // Read before the answers go out, to look in should the school's answer be lost.
        ApiResult<QList<QVariantMap>> before = co_await ExamApi::historyNow(tutorialId);
        result = co_await ExamApi::finish(answers);
        // Only an unknown outcome leads to the history check; a plain failure is reported as it
        // is, and the answers are never sent again here.
        if (result.outcomeUnknown())
            result = co_await confirmFinish(tutorialId, std::move(before), count);
    }
    if (self)
        self->setSubmitting(false);
    if (!result.ok()) {
        RestClient::error(result.error());
        co_return false;
    }
    const ExamResult &record = result.value();
    // Built from the copied tutorial and the returned record, so the event is sent even when the
    // screen has gone.
    FormFields event { { QStringLiteral("subject_name"),
                           JsonText::of(tutorial.value(QStringLiteral("subject_name"))) },
        { QStringLiteral("video"), JsonText::of(tutorial.value(QStringLiteral("title"))) } };
    for (const char *key :
        { "total_number", "passing_marks", "right_answers", "wrong_answers", "exam_status" })
        event.set(QLatin1String(key), JsonText::of(record.value(QLatin1String(key))));
    Analytics::send(QStringLiteral("EXAM_COMPLETED"), event);
    // Opening the result needs the screen; without it the coroutine ends with false after the
    // event was sent.
    if (!self)
        co_return false;
    Navigator::instance()->push(QStringLiteral("ExamComplete"),
        { { QStringLiteral("result"), QVariant::fromValue(record) },
            { QStringLiteral("mistakes"), mistakes } });
    co_return true;
}
