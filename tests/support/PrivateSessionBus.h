#pragma once
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QString>

// A session bus of the test's own (a dbus-daemon it starts and stops), made the process's
// session bus before anything connects to it, and a second connection to it that plays the
// desktop: it calls the app's objects and offers the desktop's services. Make one per test
// executable (initTestCase), before the first use of QDBusConnection::sessionBus().
class PrivateSessionBus {
public:
    PrivateSessionBus();
    ~PrivateSessionBus();

    bool isRunning() const { return m_desktop.isConnected(); }
    QString error() const { return m_error; }
    // The desktop's side of the bus.
    QDBusConnection &desktop() { return m_desktop; }
    // Calls `message` from the desktop's side and waits for its answer, spinning the event
    // loop (the app answers from this thread).
    QDBusMessage call(const QDBusMessage &message);
    // A property of `interface` at `path` of `service`, read from the desktop's side.
    QVariant property(
        const QString &service, const QString &path, const QString &interface, const QString &name);
    // Whether `name` is owned on the bus.
    bool hasName(const QString &name);
    // A property of the app's MPRIS player interface, and a call of one of its methods.
    QVariant playerProperty(const QString &name);
    QDBusMessage callPlayer(const QString &method, const QVariantList &arguments = {});

private:
    QProcess m_daemon;
    QDBusConnection m_desktop;
    QString m_error;
};
