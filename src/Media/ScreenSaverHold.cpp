/*
 * Keeps the desktop's screen saver held off while the owner wants it, by asking
 * org.freedesktop.ScreenSaver for an inhibit cookie and handing that cookie back with UnInhibit.
 * setHeld records the wish and update brings the desktop in line with it, sending at most one
 * Inhibit at a time. When a grant comes in, update runs again, so a pause that came meanwhile is
 * carried out then. The cookie is the only sign of a granted hold; release hands it back and
 * clears it, and the destructor calls release.
 */
#include "ScreenSaverHold.h"

#include "SessionBus.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace {

const QString service = QStringLiteral("org.freedesktop.ScreenSaver");
const QString path = QStringLiteral("/org/freedesktop/ScreenSaver");

QDBusMessage callOf(const QString &method)
{
    return QDBusMessage::createMethodCall(service, path, service, method);
}

void letGo(uint cookie)
{
    // The UnInhibit reply is not awaited. Without a bus nothing is sent, and connection() has
    // already told the console.
    if (std::optional<QDBusConnection> bus = SessionBus::connection()) {
        QDBusMessage uninhibit = callOf(QStringLiteral("UnInhibit"));
        uninhibit << cookie;
        bus->asyncCall(uninhibit);
    }
}

} // namespace

ScreenSaverHold::~ScreenSaverHold()
{
    release();
}

void ScreenSaverHold::setHeld(bool held)
{
    if (held == m_wanted)
        return;
    m_wanted = held;
    update();
}

void ScreenSaverHold::update()
{
    // While an Inhibit is unanswered nothing more is sent; after a grant, the reply handler calls
    // update again.
    if (m_asking)
        return;
    if (!m_wanted) {
        release();
        return;
    }
    // Already granted: another Inhibit would add a second hold.
    if (m_cookie)
        return;
    std::optional<QDBusConnection> bus = SessionBus::connection();
    // No bus means no call and m_asking stays false, so the next change through setHeld tries
    // again.
    if (!bus)
        return;
    QDBusMessage inhibit = callOf(QStringLiteral("Inhibit"));
    inhibit << QStringLiteral("Kestrune") << QStringLiteral("Playing a video");
    m_asking = true;
    // Not a child: a hold granted after this object has gone is let go of at once.
    auto *watcher = new QDBusPendingCallWatcher(bus->asyncCall(inhibit));
    connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [self = QPointer(this), watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (!self) {
            if (!reply.isError())
                letGo(reply.value());
            return;
        }
        self->m_asking = false;
        // On an error the hold stays ungranted and update is not run again. tellOnce prints this
        // text only once per run.
        if (reply.isError()) {
            SessionBus::tellOnce(
                QStringLiteral("The screen saver cannot be held off while a video plays"), reply.error());
            return;
        }
        self->m_cookie = reply.value();
        emit self->grantedChanged();
        // Paused meanwhile: let go at once.
        self->update();
    });
}

void ScreenSaverHold::release()
{
    // Nothing granted, or already let go: release can be called twice, as the destructor may do.
    if (!m_cookie)
        return;
    letGo(*m_cookie);
    m_cookie.reset();
    emit grantedChanged();
}
