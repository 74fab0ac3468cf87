/*
 * Holds the feedback form's record, text and sending flag for QML. submitFeedback detaches send,
 * which checks the form and posts the text with the record's "id". Once the school accepts, send
 * marks the screen as closing and pops it. m_sending blocks a second send while one is out, and
 * m_closing blocks any send after acceptance.
 */
#include "FeedbackControllerState.h"

#include "Library/Console.h"
#include "Library/Detach.h"
#include "Library/JsonText.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"
#include "Student/Home/StudentApi.h"

#include <QPointer>

// Emits on every call, even for an equal record, so unavailableText, which is notified by
// recordChanged, is read again.
void FeedbackControllerState::setRecord(const JsonRecord &record)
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

void FeedbackControllerState::setSending(bool sending)
{
    if (m_sending == sending)
        return;
    m_sending = sending;
    emit sendingChanged();
}

QString FeedbackControllerState::unavailableText() const
{
    if (!m_record.isEmpty())
        return {};
    return tr("No tutorial or episode has been played here yet, so there is nothing to name in "
              "this feedback. Play one first, then open the feedback again.");
}

void FeedbackControllerState::submitFeedback()
{
    detach(send(), QStringLiteral("Feedback"));
}

QCoro::Task<bool> FeedbackControllerState::send()
{
    // The screen is on its way out: a second answer must not close the screen below too.
    if (m_closing || m_sending)
        co_return false;
    if (m_feedback.isEmpty()) {
        RestClient::error(tr("Please enter your feedback"));
        co_return false;
    }
    if (m_record.isEmpty()) {
        RestClient::error(unavailableText());
        co_return false;
    }
    // The QPointer notices if the object is destroyed during the await; in that case only the
    // answer's ok() is returned and no member is touched.
    QPointer<FeedbackControllerState> self(this);
    // Sent as typed: a field of blanks counts as feedback.
    const QString feedback = m_feedback;
    const QString tutorialId = JsonText::of(m_record.value(QStringLiteral("id")));
    setSending(true);
    const ApiResult<QVariant> answer = co_await StudentApi::sendFeedback(feedback, tutorialId);
    if (!self)
        co_return answer.ok();
    self->setSending(false);
    // Checked before ok(), so a lost answer is told as unconfirmed rather than as a refusal; the
    // form and its text stay.
    if (answer.outcomeUnknown()) {
        RestClient::error(tr("Your feedback could not be confirmed: the connection was lost before the "
                             "school answered. It may have arrived; it has not been sent again."));
        co_return false;
    }
    if (!answer.ok()) {
        RestClient::error(answer.error());
        co_return false;
    }
    Console::line(JsonText::of(answer.value()));
    self->m_closing = true;
    RestClient::success(tr("Your feedback Submitted successfully"));
    Navigator::instance()->pop();
    co_return true;
}
