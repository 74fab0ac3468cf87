#include "Fetch.h"

int Fetch::start()
{
    m_status = Pending;
    m_error.clear();
    emit changed();
    return ++m_ticket;
}

void Fetch::finish(int ticket, const QVariant &value)
{
    if (ticket != m_ticket)
        return;
    m_status = Finished;
    m_value = value;
    emit changed();
}

void Fetch::fail(int ticket, const QString &error)
{
    if (ticket != m_ticket)
        return;
    m_status = Failed;
    m_error = error;
    emit changed();
}
