#pragma once
#include "Library/JsonRecord.h"
#include "Library/OrderedJson.h"
#include "Service/ApiResult.h"
#include "Student/Exams/ExamRecords.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Taking an exam: one question at a time, each answered by one choice, then the hand-in.
// The answers live only here; leaving the screen in any way discards them. previous()
// shows an answered question again with its choice kept: the student keeps it with next()
// or changes it by choosing again. There is always one answer per answered question, in
// the questions' order, and the answered questions come first.
class TestState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ExamRecord exam READ exam WRITE setExam NOTIFY examChanged)
    Q_PROPERTY(JsonRecord tutorial READ tutorial WRITE setTutorial NOTIFY tutorialChanged)
    Q_PROPERTY(int questionIndex READ questionIndex NOTIFY progressChanged)
    Q_PROPERTY(int questionCount READ questionCount NOTIFY examChanged)
    Q_PROPERTY(qreal progress READ progress NOTIFY progressChanged)
    Q_PROPERTY(bool completed READ completed NOTIFY progressChanged)
    Q_PROPERTY(QString progressText READ progressText NOTIFY progressChanged)
    Q_PROPERTY(QString counterText READ counterText NOTIFY progressChanged)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY progressChanged)
    Q_PROPERTY(QString questionText READ questionText NOTIFY progressChanged)
    Q_PROPERTY(QVariantList choices READ choices NOTIFY progressChanged)
    Q_PROPERTY(int chosen READ chosen NOTIFY progressChanged)
    Q_PROPERTY(bool canGoNext READ canGoNext NOTIFY progressChanged)
    Q_PROPERTY(bool submitting READ submitting NOTIFY submittingChanged)
    Q_PROPERTY(int answerLockMs READ answerLockMs WRITE setAnswerLockMs NOTIFY answerLockMsChanged)
public:
    explicit TestState(QObject *parent = nullptr);

    ExamRecord exam() const { return m_exam; }
    // Starts the exam afresh: first question, no answers.
    void setExam(const ExamRecord &exam);
    // The tutorial or episode record the exam was made for, as the school sent it.
    JsonRecord tutorial() const { return m_tutorial; }
    void setTutorial(const JsonRecord &tutorial);

    int questionIndex() const { return m_questionIndex; }
    int questionCount() const { return int(m_questions.size()); }
    // Percentage of the questions answered, 0 to 100 (going back to look does not lower it).
    qreal progress() const;
    bool completed() const { return m_questionIndex >= questionCount(); }
    // "Progress: 33%": the percentage cut to a whole number, not rounded.
    QString progressText() const;
    // "Question 2/3"; on the completion card the last number again ("Question 0/0" for none).
    QString counterText() const;
    // "4 remaining": the questions not answered yet.
    QString remainingText() const;
    // The current question's text form; empty on the completion card.
    QString questionText() const;
    // The current question's shown choices, each {choice: 1-5, letter, text}. A choice
    // whose text form is "" or "null" is left out; the others keep their letters.
    QVariantList choices() const;
    // The choice (1 to 5) given to the current question earlier; 0 when it has none yet.
    int chosen() const;
    // Whether next() moves: the current question was answered before.
    bool canGoNext() const { return !completed() && chosen() > 0; }
    bool submitting() const { return m_submitting; }
    // After each answer, further answers are ignored this long, so that the second click
    // of a double click does not answer the question that appeared under the pointer.
    int answerLockMs() const { return m_answerLockMs; }
    void setAnswerLockMs(int ms);

    // The answers given so far, in order.
    QList<OrderedJson::Object> answers() const { return m_answers; }
    // The answers as sent: compact JSON, members in order, values as received.
    Q_INVOKABLE QString answersJson() const;

    // Answers the current question with `choice` (1 to 5), in place of an earlier answer to
    // it, and moves on. Ignored on the completion card, for a choice that is not shown, for
    // a question other than the current one (`question`), and within the answer lock.
    // Returns whether it counted.
    Q_INVOKABLE bool choose(int question, int choice);
    // Back one question, its answer kept. Returns whether it moved.
    Q_INVOKABLE bool previous();
    // On to the next question, the current one's answer kept; only from an answered one.
    // Returns whether it moved.
    Q_INVOKABLE bool next();
    // The submit button's action.
    Q_INVOKABLE void submitForResults();

    // Hands the answers in under the loader overlay. On success logs "EXAM_COMPLETED" (not
    // awaited) and opens the result above this screen; otherwise shows a notice and keeps
    // everything as it was for another try. When the school's answer is lost, the exam
    // history it listed before the answers went out is compared with the one it lists then:
    // an exam that is new there counts as handed in (its result as the record tells it);
    // otherwise the notice says whether the answers can be sent again. Nothing is sent
    // again by itself. Completes with whether the result opened.
    QCoro::Task<bool> examComplete();

signals:
    void examChanged();
    void tutorialChanged();
    void progressChanged();
    void submittingChanged();
    void answerLockMsChanged();

private:
    QVariantMap currentQuestion() const;
    // The tutorial whose exam history tells whether the exam was handed in.
    QString historyTutorialId() const;
    // What the school's exam history says of a finish whose answer was lost.
    static QCoro::Task<ApiResult<ExamResult>> confirmFinish(
        QString tutorialId, ApiResult<QList<QVariantMap>> before, int questionCount);
    void setSubmitting(bool submitting);

    ExamRecord m_exam;
    QList<QVariantMap> m_questions;
    JsonRecord m_tutorial;
    QList<OrderedJson::Object> m_answers;
    // The choice behind each answer, in the same order.
    QList<int> m_chosen;
    int m_questionIndex = 0;
    bool m_submitting = false;
    int m_answerLockMs;
    QElapsedTimer m_sinceAnswer;
};
