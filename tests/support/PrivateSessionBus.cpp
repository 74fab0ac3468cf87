/*
 * Starts a private dbus-daemon, reads the address it prints, and exports it as
 * DBUS_SESSION_BUS_ADDRESS so later session-bus use in this process lands there. It then opens a
 * named second connection that plays the desktop. Every query goes through call, which sends
 * asynchronously and spins the event loop, because the app answers on the same thread. property,
 * hasName, playerProperty and callPlayer only build messages for call.
 */
#include "PrivateSessionBus.h"

#include "Media/DesktopMediaControls.h"

#include <QDBusConnectionInterface>
#include <QDBusVariant>
#include <QtTest>

// The name refers to no open connection yet, so isRunning stays false until connectToBus succeeds.
PrivateSessionBus::PrivateSessionBus() : m_desktop(QStringLiteral("no desktop yet"))
{
    m_daemon.start(QStringLiteral("dbus-daemon"), { "--session", "--nofork", "--print-address=1" });
    // --print-address=1 writes the address to stdout. Waiting for the first output makes sure that
    // line can be read.
    if (!m_daemon.waitForStarted(10000) || !m_daemon.waitForReadyRead(10000)) {
        m_error = QStringLiteral("dbus-daemon did not start: ") + m_daemon.errorString();
        return;
    }
    const QByteArray address = m_daemon.readLine().trimmed();
    // This must be set before the process first uses the session bus, or that connection goes to
    // the user's bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    m_desktop = QDBusConnection::connectToBus(QString::fromUtf8(address), QStringLiteral("the desktop"));
    if (!m_desktop.isConnected())
        m_error = QStringLiteral("Cannot connect to the private bus: ") + m_desktop.lastError().message();
}

PrivateSessionBus::~PrivateSessionBus()
{
    // The named connection is dropped before its daemon is killed.
    QDBusConnection::disconnectFromBus(QStringLiteral("the desktop"));
    m_daemon.kill();
    m_daemon.waitForFinished(5000);
}

QDBusMessage PrivateSessionBus::call(const QDBusMessage &message)
{
    QDBusPendingCall pending = m_desktop.asyncCall(message);
    // Waits up to 5 s while processing events, so the app's handlers can reply. On timeout it
    // returns an error whose text is the called member, so a failing test names the method.
    if (!QTest::qWaitFor([&] { return pending.isFinished(); }, 5000))
        return QDBusMessage::createError(QStringLiteral("org.kestrune.Test.Timeout"), message.member());
    return pending.reply();
}

QVariant PrivateSessionBus::property(
    const QString &service, const QString &path, const QString &interface, const QString &name)
{
    QDBusMessage get = QDBusMessage::createMethodCall(
        service, path, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << interface << name;
    const QDBusMessage reply = call(get);
    // Properties.Get wraps its value in a variant. An error reply, a timeout or an empty reply
    // gives an invalid QVariant.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return {};
    return reply.arguments().constFirst().value<QDBusVariant>().variant();
}

bool PrivateSessionBus::hasName(const QString &name)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
        QStringLiteral("NameHasOwner"));
    ask << name;
    const QDBusMessage reply = call(ask);
    // An error reply or a timeout counts as not owned.
    return reply.type() == QDBusMessage::ReplyMessage && reply.arguments().value(0).toBool();
}

QVariant PrivateSessionBus::playerProperty(const QString &name)
{
    return property(DesktopMediaControls::serviceName, DesktopMediaControls::objectPath,
        QStringLiteral("org.mpris.MediaPlayer2.Player"), name);
}

QDBusMessage PrivateSessionBus::callPlayer(const QString &method, const QVariantList &arguments)
{
    QDBusMessage message = QDBusMessage::createMethodCall(DesktopMediaControls::serviceName,
        DesktopMediaControls::objectPath, QStringLiteral("org.mpris.MediaPlayer2.Player"), method);
    message.setArguments(arguments);
    return call(message);
}
