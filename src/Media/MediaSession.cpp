/*
 * Picks where a player's media plays from through OfflineMedia and points PlaybackMemory at its
 * address. A ticket counter lets a later open or a close void an earlier open still waiting, and
 * fallback moves to the stored copy.
 */
#include "MediaSession.h"

#include "Media/OfflineMedia.h"

#include <QPointer>

MediaSession::MediaSession(const QString &speedKey, Again again, QObject *parent)
    : QObject(parent),
      m_again(again),
      m_resume(new PlaybackMemory(nullptr, this)),
      m_speed(new PlaybackSpeed(speedKey, this))
{
}

QCoro::Task<MediaSession::Choice> MediaSession::open(QString address)
{
    // The session may be destroyed during the await, so after it members are reached only through
    // self.
    const QPointer<MediaSession> self(this);
    // If open(A) takes ticket 1 and open(B) then takes 2, A's await ends with m_ticket at 2, and A
    // returns Superseded.
    const int ticket = ++m_ticket;
    const std::optional<QUrl> source = co_await OfflineMedia::source(address);
    if (!self || ticket != self->m_ticket)
        co_return Choice { Outcome::Superseded, {} };
    if (!source)
        co_return Choice { Outcome::Unavailable, {} };
    // Only StartsOver sessions reopening the same address begin at the start.
    if (self->m_again == Again::StartsOver && address == self->m_address)
        self->m_resume->openFromStart(address);
    else
        self->m_resume->open(address);
    self->m_address = address;
    co_return Choice { Outcome::Play, *source };
}

void MediaSession::close()
{
    ++m_ticket;
    m_address.clear();
    m_resume->close();
}

std::optional<QUrl> MediaSession::fallback(const QUrl &failed)
{
    std::optional<QUrl> copy = OfflineMedia::fallback(failed, m_address);
    // Where the stream stood is where the copy starts.
    if (copy)
        m_resume->open(m_address);
    return copy;
}
