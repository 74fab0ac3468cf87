#include "Fetch.h"

#include "CachedAnswerAge.h"
#include "Reconnection.h"

#include <utility>

void Fetch::reloadWhenBack(std::function<void()> reload)
{
    if (!m_reload)
        connect(Reconnection::instance(), &Reconnection::cameBack, this, [this] {
            if (!m_fromStoredCopy || m_status != Finished || m_reloadTicket != 0)
                return;
            // Taken before the reload's read starts: it may be answered at once.
            m_answeredBeforeReload = CachedAnswerAge::instance()->answeredReads();
            m_reloading = true;
            m_reload();
            m_reloading = false;
        });
    m_reload = std::move(reload);
}

int Fetch::start()
{
    if (m_reloading) {
        m_reloadTicket = ++m_ticket;
        return m_reloadTicket;
    }
    m_reloadTicket = 0;
    m_status = Pending;
    m_error.clear();
    emit changed();
    return ++m_ticket;
}

void Fetch::finish(int ticket, const QVariant &value)
{
    if (ticket != m_ticket)
        return;
    const CachedAnswerAge *age = CachedAnswerAge::instance();
    // A reload that got neither a live nor a stored answer (a refusal by status, say) would
    // only put an empty view where the stored answer was.
    if (std::exchange(m_reloadTicket, 0) != 0 && age->answeredReads() == m_answeredBeforeReload)
        return;
    // The newest read tells: a fetch reads once, and its answer is the one just reported.
    m_fromStoredCopy = age->offline();
    m_status = Finished;
    m_value = value;
    emit changed();
}

void Fetch::fail(int ticket, const QString &error)
{
    if (ticket != m_ticket)
        return;
    // A reload that failed leaves the stored answer on screen.
    if (std::exchange(m_reloadTicket, 0) != 0)
        return;
    m_fromStoredCopy = false;
    m_status = Failed;
    m_error = error;
    emit changed();
}
