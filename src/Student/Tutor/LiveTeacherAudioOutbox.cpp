#include "LiveTeacherAudioState.h"

#include "Library/Console.h"
#include "Library/Detach.h"
#include "Library/RestClient.h"
#include "TutorChatApi.h"

#include <QPointer>

#include <algorithm>

// The outbox: questions kept while there is no connection, sent in order once there is.

namespace {

// The one run of the outbox that may send, app-wide, and the question it is sending. A
// screen that closes while its run waits for an answer leaves the run going: the next
// screen waits for it rather than send the same question again.
class OutboxRun {
public:
    OutboxRun() : m_owns(!running()) { running() = true; }
    ~OutboxRun()
    {
        if (!m_owns)
            return;
        running() = false;
        sending() = 0;
    }
    OutboxRun(const OutboxRun &) = delete;
    OutboxRun &operator=(const OutboxRun &) = delete;

    bool owns() const { return m_owns; }
    void setSending(int id) { sending() = id; }
    static bool isSending(int id) { return running() && sending() == id; }

private:
    static bool &running()
    {
        static bool flag = false;
        return flag;
    }
    static int &sending()
    {
        static int id = 0;
        return id;
    }
    bool m_owns;
};

} // namespace

void LiveTeacherAudioState::setOutboxRetryDelay(std::chrono::milliseconds delay)
{
    m_firstOutboxRetry = delay;
    m_outboxRetryDelay = delay;
}

void LiveTeacherAudioState::setOutboxSendingId(int id)
{
    if (m_outboxSendingId == id)
        return;
    m_outboxSendingId = id;
    emit outboxSendingIdChanged();
}

void LiveTeacherAudioState::keepForLater(int message, const QString &text)
{
    const std::variant<int, TutorOutbox::Refusal> kept = m_outbox->add(text);
    if (const int *id = std::get_if<int>(&kept)) {
        m_messages.setWaiting(message, *id);
        scheduleOutboxRetry();
        return;
    }
    switch (std::get<TutorOutbox::Refusal>(kept)) {
    case TutorOutbox::Refusal::Full:
        emit snackBar(tr("%n questions are already waiting: this one was not kept.", nullptr,
                          TutorOutbox::maxQuestions),
            snackBarMs);
        break;
    case TutorOutbox::Refusal::TooLong:
        emit snackBar(tr("This question is too long to keep until the connection is back."), snackBarMs);
        break;
    case TutorOutbox::Refusal::DiskFull:
        emit snackBar(tr("Your question could not be kept: the disk is full."), snackBarMs);
        break;
    case TutorOutbox::Refusal::NotSaved:
        emit snackBar(tr("This question could not be kept until the connection is back."), snackBarMs);
        break;
    }
}

void LiveTeacherAudioState::showOutbox()
{
    for (const TutorOutboxEntry &entry : m_outbox->entries())
        m_messages.setWaiting(addMessage(QStringLiteral("user"), entry.text, std::nullopt, false), entry.id);
}

void LiveTeacherAudioState::scheduleOutboxRetry()
{
    if (m_outboxRetry.isActive())
        return;
    m_outboxRetry.start(m_outboxRetryDelay);
    m_outboxRetryDelay = std::min(m_outboxRetryDelay * 2, longestOutboxRetry);
}

bool LiveTeacherAudioState::deleteWaiting(int outboxId)
{
    if (outboxId <= 0 || OutboxRun::isSending(outboxId) || !m_outbox->remove(outboxId))
        return false;
    m_messages.removeWaiting(outboxId);
    return true;
}

QCoro::Task<> LiveTeacherAudioState::sendOutbox()
{
    QPointer<LiveTeacherAudioState> self(this);
    const std::shared_ptr<TutorOutbox> outbox = m_outbox;
    const std::shared_ptr<ChatClient> chat = m_chat;
    OutboxRun run;
    if (!run.owns()) {
        scheduleOutboxRetry();
        co_return;
    }
    m_outboxRetry.stop();
    while (true) {
        // A question another screen's run sent is no longer waiting here.
        for (int id : m_messages.waitingIds())
            if (!outbox->contains(id))
                m_messages.setSent(id);
        if (outbox->isEmpty()) {
            m_outboxRetryDelay = m_firstOutboxRetry;
            co_return;
        }
        const RestClient probe;
        const bool online = co_await probe.checkInternetConnection();
        if (!self)
            co_return;
        // Read again: the student may have deleted the oldest while the probe ran.
        const QList<TutorOutboxEntry> waiting = outbox->entries();
        if (!online || waiting.isEmpty())
            break;
        const TutorOutboxEntry entry = waiting.first();
        run.setSending(entry.id);
        setOutboxSendingId(entry.id);
        setWaiting(true);
        const QByteArray body = TutorChatApi::textRequest(entry.text);
        const QString statusPrefix = QStringLiteral("Status ");
        const TutorChatApi::Outcome outcome = co_await TutorChatApi::ask(chat, body, statusPrefix);
        // Taken by the service, it leaves the outbox even when this screen is gone.
        if (!outcome.connectionLost)
            outbox->remove(entry.id);
        if (!self)
            co_return;
        setOutboxSendingId(0);
        if (outcome.connectionLost) {
            setWaiting(false);
            Console::line(QStringLiteral("Tutor outbox: still no connection: ") + outcome.failure);
            break;
        }
        m_messages.setSent(entry.id);
        m_outboxRetryDelay = m_firstOutboxRetry;
        if (!outcome.failure.isNull()) {
            setWaiting(false);
            emit snackBar(tr(textFailure), snackBarMs);
            Console::line(QStringLiteral("error: ") + outcome.failure);
            continue;
        }
        deliverAnswer(outcome.answer);
    }
    scheduleOutboxRetry();
}
