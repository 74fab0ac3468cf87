/*
 * Holds the tutorial record and the chosen exam type for the exam set-up screen, reads the panel's
 * texts out of that record, and runs the start button's request. createExam() hands the coroutine
 * create() to detach; create() copies the record and the type before it awaits, so the request and
 * the exam screen get the values as they stood at the press. The creating flag blocks a second
 * start until the request ends, and it is cleared then only if the object still exists.
 */
#include "StartYourExamState.h"

#include "Library/Detach.h"
#include "Library/JsonText.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"
#include "Student/Exams/ExamApi.h"

#include <QPointer>

void StartYourExamState::setTutorial(const JsonRecord &tutorial)
{
    m_tutorial = tutorial;
    emit tutorialChanged();
}

void StartYourExamState::setExamType(const QString &examType)
{
    // An unchanged type or one not among examTypes() is dropped without a signal, so m_examType
    // stays one of the listed strings.
    if (m_examType == examType || !examTypes().contains(examType))
        return;
    m_examType = examType;
    emit examTypeChanged();
}

QStringList StartYourExamState::examTypes()
{
    // QT_TR_NOOP only marks these strings for translation: the untranslated strings are what is
    // stored and sent, and examTypeName() translates them for display.
    return { QStringLiteral(QT_TR_NOOP("Tutorial Specific")), QStringLiteral(QT_TR_NOOP("Lower Order")),
        QStringLiteral(QT_TR_NOOP("Medium Order")), QStringLiteral(QT_TR_NOOP("Higher Order")) };
}

QString StartYourExamState::examTypeName(const QString &examType)
{
    return tr(examType.toUtf8().constData());
}

QString StartYourExamState::field(const char *key) const
{
    return JsonText::of(m_tutorial.value(QLatin1String(key)));
}

QString StartYourExamState::subjectName() const
{
    return field("subject_name").toUpper();
}

QString StartYourExamState::allowedTime() const
{
    return field("allowed_time");
}

QString StartYourExamState::questionCount() const
{
    return field("load_q_per_exam");
}

QString StartYourExamState::totalMarks() const
{
    return field("passing_marks");
}

void StartYourExamState::setCreating(bool creating)
{
    if (m_creating == creating)
        return;
    m_creating = creating;
    emit creatingChanged();
}

void StartYourExamState::createExam()
{
    detach(create(), QStringLiteral("Exam creation"));
}

QCoro::Task<bool> StartYourExamState::create()
{
    // A start while one is still running completes at once with false, without a second request.
    if (m_creating)
        co_return false;
    setCreating(true);
    // The screen can close while the request is awaited; the guarded pointer is then null, and
    // each later use of this object checks it.
    QPointer<StartYourExamState> self(this);
    const JsonRecord tutorial = m_tutorial;
    const QString examType = m_examType;
    ApiResult<ExamRecord> exam = ApiResult<ExamRecord>::failure({});
    {
        // The overlay lives only for this block, so it is gone before the outcome is handled.
        const LoaderOverlayScope overlay;
        exam = co_await ExamApi::create(tutorial.fields(), examType);
    }
    if (self)
        self->setCreating(false);
    // A failure is reported even when the screen has gone; only opening the exam screen needs this
    // object.
    if (!exam.ok()) {
        RestClient::error(exam.error());
        co_return false;
    }
    if (!self)
        co_return false;
    // The set-up screen stays beneath the exam, so cancelling the exam comes back here.
    Navigator::instance()->push(QStringLiteral("Test"),
        { { QStringLiteral("exam"), QVariant::fromValue(exam.value()) },
            { QStringLiteral("tutorial"), QVariant::fromValue(tutorial) } });
    co_return true;
}
