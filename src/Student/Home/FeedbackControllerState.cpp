#include "FeedbackControllerState.h"

#include "Library/Console.h"
#include "Library/Detach.h"
#include "Library/JsonText.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"
#include "Student/Home/StudentApi.h"

#include <QPointer>

void FeedbackControllerState::setRecord(const QVariantMap &record)
{
    m_record = record;
    emit recordChanged();
}

void FeedbackControllerState::setFeedback(const QString &feedback)
{
    if (m_feedback == feedback)
        return;
    m_feedback = feedback;
    emit feedbackChanged();
}

void FeedbackControllerState::submitFeedback()
{
    detach(send(), QStringLiteral("Feedback"));
}

QCoro::Task<bool> FeedbackControllerState::send()
{
    // The screen is on its way out: a second answer must not close the screen below too.
    if (m_closing)
        co_return false;
    if (m_feedback.isEmpty()) {
        RestClient::error(tr("Please enter your feedback"));
        co_return false;
    }
    if (m_record.isEmpty()) {
        Console::line(
            QStringLiteral("Feedback not sent: the screen was opened without a tutorial or episode"));
        co_return false;
    }
    QPointer<FeedbackControllerState> self(this);
    // Sent as typed: a field of blanks counts as feedback.
    const QString feedback = m_feedback;
    const QString tutorialId = JsonText::of(m_record.value(QStringLiteral("id")));
    const ApiResult<QVariant> answer = co_await StudentApi::sendFeedback(feedback, tutorialId);
    if (!answer.ok()) {
        Console::line(QStringLiteral("Feedback not sent: ") + answer.error());
        co_return false;
    }
    Console::line(JsonText::of(answer.value()));
    if (!self || self->m_closing)
        co_return true;
    self->m_closing = true;
    RestClient::success(tr("Your feedback Submitted successfully"));
    Navigator::instance()->pop();
    co_return true;
}
