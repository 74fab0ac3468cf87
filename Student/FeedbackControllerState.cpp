/*
 * Backs the feedback screen. QML sets the record and the text, and submitFeedback() starts send()
 * without waiting for it. send() requires both values, posts the text with the record's id, shows
 * a success notice and pops the screen. It returns false on each early exit.
 */
#include "FeedbackControllerState.h"

#include "Library/Console.h"
#include "Library/JsonText.h"
#include "Library/Navigator.h"
#include "Library/RestClient.h"

#include <QPointer>

void FeedbackControllerState::setRecord(const QVariantMap &record)
{
    // Signals on every call, even when the map is unchanged.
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
    send();
}

QCoro::Task<bool> FeedbackControllerState::send()
{
    if (m_feedback.isEmpty()) {
        RestClient::error(QStringLiteral("Please enter your feedback"));
        co_return false;
    }
    // A missing record produces only a console line, with no notice for the user.
    if (m_record.isEmpty()) {
        Console::line(
            QStringLiteral("Feedback not sent: the screen was opened without a tutorial or episode"));
        co_return false;
    }
    // Sent as typed: a field of blanks counts as feedback.
    const FormFields fields { { QStringLiteral("feedback"), m_feedback },
        { QStringLiteral("tutorial_id"), JsonText::of(m_record.value(QStringLiteral("id"))) } };
    QPointer<FeedbackControllerState> self(this);
    QVariant answer;
    try {
        const RestClient client;
        answer = co_await client.authPost(QStringLiteral("/student/feedback"), fields);
    } catch (const RestError &error) {
        Console::line(QStringLiteral("Feedback not sent: ") + error.message());
        co_return false;
    }
    Console::line(JsonText::of(answer));
    RestClient::success(QStringLiteral("Your feedback Submitted successfully"));
    // The pop is skipped if this object was destroyed during the request; the success notice has
    // already been shown.
    if (self)
        Navigator::instance()->pop();
    co_return true;
}
