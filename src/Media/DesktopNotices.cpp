/*
 * Posts a desktop notification over the session bus only while no window of the app has focus, and
 * raises the app when the user clicks one. instance() lazily makes a single object owned by the
 * application object. tellWhileAway subscribes once to the service's ActionInvoked and
 * NotificationClosed signals, then sends Notify asynchronously and records the id the server
 * returns in m_shown. onActionInvoked acts only on ids in that set, and onClosed removes them, so
 * signals about other programs' notifications are ignored.
 */
#include "DesktopNotices.h"

#include "SessionBus.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QPointer>

namespace {

const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
// How long a notification stays, in milliseconds, unless the desktop decides.
constexpr int shownFor = 10'000;

} // namespace

DesktopNotices *DesktopNotices::instance()
{
    // QPointer turns null if the object is destroyed, so a later call builds a new one instead of
    // returning a dangling pointer.
    static QPointer<DesktopNotices> notices;
    if (!notices)
        notices = new DesktopNotices(QCoreApplication::instance());
    return notices;
}

DesktopNotices::DesktopNotices(QObject *parent) : QObject(parent)
{
}

void DesktopNotices::tellWhileAway(const QString &summary, const QString &body)
{
    if (QGuiApplication::focusWindow())
        return;
    std::optional<QDBusConnection> bus = SessionBus::connection();
    if (!bus)
        return;
    // The two signal subscriptions are made once per object, on the first notification that
    // reaches the bus.
    if (!m_listening) {
        m_listening = true;
        bus->connect(service, path, service, QStringLiteral("ActionInvoked"), this,
            SLOT(onActionInvoked(uint, QString)));
        bus->connect(
            service, path, service, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
    }
    QDBusMessage notify = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    // "default" is the action of a click on the notification itself.
    notify << QStringLiteral("Kestrune") << uint(0) << QString() << summary << body
           << QStringList { QStringLiteral("default"), tr("Open") } << QVariantMap() << shownFor;
    // The watcher is parented to this object and deletes itself once the reply is in.
    auto *watcher = new QDBusPendingCallWatcher(bus->asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        if (reply.isError()) {
            SessionBus::tellOnce(QStringLiteral("The desktop shows no notifications"), reply.error());
            return;
        }
        // An id is known only after this reply, so a click reported before it is ignored.
        m_shown.insert(reply.value());
        emit shown(reply.value());
    });
}

void DesktopNotices::onActionInvoked(uint id, const QString &action)
{
    if (!m_shown.contains(id) || action != QLatin1String("default"))
        return;
    SessionBus::raiseWindow();
    emit clicked();
}

void DesktopNotices::onClosed(uint id, uint)
{
    m_shown.remove(id);
}
