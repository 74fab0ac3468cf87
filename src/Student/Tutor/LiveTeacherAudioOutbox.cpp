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

void LiveTeacherAudioState::keepForLater(int message, const QString &text, bool unconfirmed)
{
    const std::variant<int, TutorOutbox::Refusal> kept = m_outbox->add(text);
    if (const int *id = std::get_if<int>(&kept)) {
        m_messages.setWaiting(message, *id);
        if (unconfirmed) {
            if (!m_outbox->setUnconfirmed(*id, true)) {
                // Kept as an ordinary waiting question, it would go again by itself.
                m_outbox->remove(*id);
                m_messages.setSent(*id);
                return;
            }
            m_messages.setUnconfirmed(*id, true);
        }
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
    for (const TutorOutboxEntry &entry : m_outbox->entries()) {
        m_messages.setWaiting(addMessage(QStringLiteral("user"), entry.text, std::nullopt, false), entry.id);
        m_messages.setUnconfirmed(entry.id, entry.unconfirmed);
    }
}

void LiveTeacherAudioState::outboxStuck()
{
    m_outboxRetry.stop();
    setWaiting(false);
    emit snackBar(tr("The tutor's outbox cannot be changed (the disk may be full or read-only), so its "
                     "questions are not sent: none may go twice."),
        snackBarMs);
    Console::line(
        QStringLiteral("Tutor outbox %1 cannot be changed: sending stopped").arg(m_outbox->filePath()));
}

bool LiveTeacherAudioState::sendAgain(int outboxId)
{
    if (outboxId <= 0 || OutboxRun::isSending(outboxId))
        return false;
    if (!m_outbox->setUnconfirmed(outboxId, false)) {
        outboxStuck();
        return false;
    }
    m_messages.setUnconfirmed(outboxId, false);
    detach(sendOutbox(), "tutor outbox");
    return true;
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
        // A question that went out with no answer waits for the student.
        const auto sendable = [&outbox] {
            QList<TutorOutboxEntry> entries = outbox->entries();
            entries.removeIf([](const TutorOutboxEntry &entry) { return entry.unconfirmed; });
            return entries;
        };
        if (sendable().isEmpty()) {
            m_outboxRetryDelay = m_firstOutboxRetry;
            co_return;
        }
        const RestClient probe;
        const bool online = co_await probe.checkInternetConnection();
        if (!self)
            co_return;
        // Read again: the student may have deleted the oldest while the probe ran.
        const QList<TutorOutboxEntry> waiting = sendable();
        if (!online || waiting.isEmpty())
            break;
        const TutorOutboxEntry entry = waiting.first();
        // Marked before it goes: should the app stop while it is out, the question comes back
        // as unconfirmed instead of going again by itself.
        if (!outbox->setUnconfirmed(entry.id, true)) {
            outboxStuck();
            co_return;
        }
        run.setSending(entry.id);
        setOutboxSendingId(entry.id);
        setWaiting(true);
        const QByteArray body = TutorChatApi::textRequest(entry.text);
        const QString statusPrefix = QStringLiteral("Status ");
        const TutorChatApi::Outcome outcome = co_await TutorChatApi::ask(chat, body, statusPrefix);
        // Taken by the service, it leaves the outbox even when this screen is gone; one that
        // never left waits as before; one whose answer was lost stays marked.
        bool noted = true;
        if (!outcome.connectionLost)
            noted = outbox->remove(entry.id);
        else if (!outcome.mayHaveArrived)
            noted = outbox->setUnconfirmed(entry.id, false);
        if (!self)
            co_return;
        setOutboxSendingId(0);
        if (outcome.connectionLost) {
            setWaiting(false);
            if (outcome.mayHaveArrived)
                m_messages.setUnconfirmed(entry.id, true);
            Console::line(QStringLiteral("Tutor outbox: no answer: ") + outcome.failure);
            if (!noted) {
                outboxStuck();
                co_return;
            }
            break;
        }
        m_messages.setSent(entry.id);
        m_outboxRetryDelay = m_firstOutboxRetry;
        if (!outcome.failure.isNull()) {
            setWaiting(false);
            emit snackBar(tr(textFailure), snackBarMs);
            Console::line(QStringLiteral("error: ") + outcome.failure);
        } else {
            deliverAnswer(outcome.answer);
        }
        if (!noted) {
            outboxStuck();
            co_return;
        }
    }
    scheduleOutboxRetry();
}
