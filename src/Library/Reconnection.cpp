/*
 * Turns probe results and live school answers into reachability and came-back signals, and while a
 * stored answer is shown and retrying is on, probes by itself with a doubling delay. The changed
 * signal of CachedAnswerAge and setRetrying both go through followStoredAnswers, which either
 * resets the delay or plans one timer; a probe in flight holds back the next timer until it ends.
 */
#include "Reconnection.h"

#include "CachedAnswerAge.h"
#include "Detach.h"
#include "RestClient.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>

namespace {

bool storedAnswerShown()
{
    return CachedAnswerAge::instance()->offline();
}

} // namespace

Reconnection *Reconnection::instance()
{
    // A QPointer turns null if the application object deletes the instance, so a later call makes
    // a new one.
    static QPointer<Reconnection> reconnection;
    if (!reconnection)
        reconnection = new Reconnection(QCoreApplication::instance());
    return reconnection;
}

Reconnection::Reconnection(QObject *parent) : QObject(parent)
{
    connect(CachedAnswerAge::instance(), &CachedAnswerAge::changed, this, &Reconnection::followStoredAnswers);
}

void Reconnection::setRetrying(bool retrying)
{
    m_retrying = retrying;
    followStoredAnswers();
}

void Reconnection::probeAnswered(bool online)
{
    emit reachabilityKnown(online);
    if (online && storedAnswerShown())
        emit cameBack();
}

void Reconnection::schoolAnswered()
{
    // Read before liveAnswerArrived, which runs next and may change the offline state this test
    // needs.
    const bool stored = storedAnswerShown();
    CachedAnswerAge::instance()->liveAnswerArrived();
    emit reachabilityKnown(true);
    if (stored)
        emit cameBack();
}

void Reconnection::followStoredAnswers()
{
    if (!m_retrying || !storedAnswerShown()) {
        m_retry.reset();
        m_nextRetry = firstRetry;
        return;
    }
    if (!m_retry && !m_probing)
        planRetry();
}

void Reconnection::planRetry()
{
    m_retry = Clock::current().after(m_nextRetry, this, [this] { retry(); });
    // With the default limits the waits run 10 s, 20 s, 40 s, then 60 s for every later retry.
    m_nextRetry = std::min(m_nextRetry * 2, lastRetry);
}

void Reconnection::retry()
{
    m_retry.reset();
    m_probing = true;
    detach(
        [](QPointer<Reconnection> self) -> QCoro::Task<void> {
            const RestClient client;
            co_await client.checkInternetConnection();
            // The object may be gone when the probe ends; then nothing of it is touched.
            if (!self)
                co_return;
            self->m_probing = false;
            self->followStoredAnswers();
        }(this),
        QStringLiteral("Probing for the network"));
}
