/*
 * Remembers where playback was left, per account and address, through PositionStore. start()
 * resets everything per media and bumps a ticket. lookUp() asks the store without blocking, and
 * applyResumePoint() acts only once both the answer and the player's length are in, in either
 * order. Until then m_applied stays false and save() does nothing. The notice is hidden by a timer
 * from Clock, held in m_hideNotice.
 */
#include "PlaybackMemory.h"

#include "Library/Console.h"
#include "Library/Detach.h"
#include "Library/DurationText.h"
#include "Library/ResponseCache.h"

#include <algorithm>
#include <cstdlib>

PlaybackMemory::PlaybackMemory(PositionStore *store, QObject *parent)
    : QObject(parent), m_store(store ? store : &PositionStore::instance())
{
}

PlaybackMemory::~PlaybackMemory()
{
    // The destructor saves, so closing the screen keeps the last position.
    save();
}

qint64 PlaybackMemory::resumePointOf(const PositionStore::Saved &saved)
{
    // Worked example: at a length of 120 000 ms, 3% is 3 600, so playback counts as finished from
    // 116 400. At 600 000 ms, 3% is 18 000, capped at 10 000, so finished from 590 000. Any
    // position under 5 000 also gives 0.
    const qint64 finishedFor = std::min(saved.durationMs * finishedPercent / 100, finishedAtMostMs);
    if (saved.positionMs < minimumResumeMs || saved.positionMs >= saved.durationMs - finishedFor)
        return 0;
    return saved.positionMs;
}

void PlaybackMemory::open(const QString &url)
{
    open(url, ResponseCache::currentAccount());
}

void PlaybackMemory::open(const QString &url, const QString &account)
{
    start(url, account);
    // Setting the resume point to 0 here still lets applyResumePoint settle once the length
    // arrives; since start() reset the length, that happens on the next setDuration.
    if (!PositionStore::accepts(account, url)) {
        Console::line(QStringLiteral("Where this media is left is not kept (its address is too long or "
                                     "empty): ")
            + url.left(200));
        m_resumeAt = 0;
        return;
    }
    // The ticket is passed by value so the answer can tell whether another media opened while it
    // waited.
    detach(lookUp(m_ticket, account, url), QStringLiteral("Looking up where the media was left"));
}

void PlaybackMemory::openFromStart(const QString &url)
{
    start(url, ResponseCache::currentAccount());
    // A resume point of 0 without any lookup means applyResumePoint only marks this as settled,
    // with no seek and no notice.
    m_resumeAt = 0;
}

void PlaybackMemory::close()
{
    start(QString(), QString());
}

void PlaybackMemory::start(const QString &url, const QString &account)
{
    // Saving comes before the reset, so the last position goes under the previous media's address
    // and account.
    save();
    ++m_ticket;
    m_url = url;
    m_account = account;
    m_resumeAt = -1;
    m_applied = false;
    m_durationMs = 0;
    m_positionMs = 0;
    m_savedMs = 0;
    m_playing = false;
    dismissNotice();
}

QCoro::Task<void> PlaybackMemory::lookUp(int ticket, QString account, QString url)
{
    // `this` and the store may be deleted during the co_await, so both are held by QPointer and
    // checked afterwards.
    const QPointer<PlaybackMemory> self(this);
    const QPointer<PositionStore> store = m_store;
    if (!store)
        co_return;
    const std::optional<PositionStore::Saved> saved = co_await store->saved(account, url);
    // A newer media has opened meanwhile: this answer is not its.
    if (!self || ticket != self->m_ticket)
        co_return;
    // When no row is found, playback starts at 0.
    self->m_resumeAt = saved ? resumePointOf(*saved) : 0;
    self->applyResumePoint();
}

void PlaybackMemory::setDuration(qint64 durationMs)
{
    m_durationMs = durationMs;
    applyResumePoint();
}

void PlaybackMemory::setPosition(qint64 positionMs)
{
    m_positionMs = positionMs;
    // Only movement while playing saves, measured in either direction from the last saved
    // position: 5 000 ms after a save at 12 000 ms, 17 000 saves.
    if (m_playing && std::llabs(positionMs - m_savedMs) >= saveEveryMs)
        save();
}

void PlaybackMemory::setPlaying(bool playing)
{
    // Only the change from playing to stopped saves; repeated reports of false do not.
    const bool stopped = m_playing && !playing;
    m_playing = playing;
    if (stopped)
        save();
}

void PlaybackMemory::save()
{
    if (!m_applied || !m_store)
        return;
    m_store->save(m_account, m_url, m_positionMs, m_durationMs);
    m_savedMs = m_positionMs;
}

void PlaybackMemory::applyResumePoint()
{
    if (m_applied || m_resumeAt < 0 || m_durationMs <= 0)
        return;
    m_applied = true;
    // The player stands at its start, or is sent to the resume point now; a position it
    // reported before belongs to what it played before.
    const qint64 at = m_resumeAt < m_durationMs ? m_resumeAt : 0;
    m_positionMs = at;
    m_savedMs = at;
    if (at == 0)
        return;
    emit seekRequested(m_resumeAt);
    showNotice(m_resumeAt);
}

void PlaybackMemory::showNotice(qint64 positionMs)
{
    m_noticeText = tr("Resuming at %1").arg(DurationText::clock(positionMs));
    m_noticeVisible = true;
    emit noticeChanged();
    // The call must not delete itself: it only hides, the handle goes with the next notice.
    m_hideNotice = Clock::current().after(noticeFor, this, [this] { hideNotice(); });
}

void PlaybackMemory::startOver()
{
    // The saved mark also goes back to 0, so the next save happens after 5 s of play from the
    // start.
    m_positionMs = 0;
    m_savedMs = 0;
    emit seekRequested(0);
    dismissNotice();
}

void PlaybackMemory::dismissNotice()
{
    // The pending hide call is dropped first, so it cannot fire later against a newer notice.
    m_hideNotice.reset();
    hideNotice();
}

void PlaybackMemory::hideNotice()
{
    if (!m_noticeVisible)
        return;
    m_noticeVisible = false;
    emit noticeChanged();
}
