#include "SingleInstance.h"

#include "Library/AppSettings.h"
#include "Library/Console.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace {

const QByteArray raiseRequest = "raise\n";
const QByteArray raisedAnswer = "raised\n";
// A running app that is still starting may not listen yet; one that does not answer
// within this is stuck, and a second one must still not run beside it.
constexpr int handOverMs = 5000;

QString profileFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString instanceHash()
{
    const QByteArray profile = (profileFolder() + u'\n' + AppSettings::filePath()).toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(profile, QCryptographicHash::Sha256).toHex().left(16));
}

} // namespace

SingleInstance::SingleInstance()
    : m_lock(profileFolder() + QStringLiteral("/instance-") + instanceHash() + QStringLiteral(".lock"))
{
    // Held for the whole run: only a dead owner makes it stale, never its age.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName()
{
    return QStringLiteral("kestrune-desktop-") + instanceHash();
}

bool SingleInstance::claim()
{
    QDir().mkpath(profileFolder());
    if (m_lock.tryLock(0)) {
        // The lock is ours, so a socket of that name is a leftover of a process that died.
        QLocalServer::removeServer(serverName());
        m_server = std::make_unique<QLocalServer>();
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!m_server->listen(serverName()))
            Console::line(
                QStringLiteral("A later start cannot hand over to this window: ") + m_server->errorString());
        return true;
    }
    handOver();
    return false;
}

void SingleInstance::handOver()
{
    const QDeadlineTimer deadline(handOverMs);
    QLocalSocket socket;
    while (!deadline.hasExpired()) {
        socket.connectToServer(serverName());
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        QThread::msleep(100);
    }
    if (socket.state() == QLocalSocket::ConnectedState) {
        socket.write(raiseRequest);
        socket.waitForBytesWritten(int(deadline.remainingTime()));
        while (socket.bytesAvailable() < raisedAnswer.size()
            && socket.waitForReadyRead(int(deadline.remainingTime())))
            ;
        if (socket.read(raisedAnswer.size()) == raisedAnswer) {
            Console::line(QStringLiteral("Kestrune is already running: its window was brought to the front"));
            m_exitCode = 0;
            return;
        }
    }
    Console::line(QStringLiteral("Kestrune is already running on this profile but does not answer"));
    m_exitCode = 1;
}

void SingleInstance::serve(QWindow *window)
{
    m_window = window;
    if (!m_server)
        return;
    connect(m_server.get(), &QLocalServer::newConnection, this, &SingleInstance::answer);
    // A start that came while the window was being made is waiting already.
    answer();
}

void SingleInstance::answer()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // Whoever connects gets a moment to ask, and one thing to ask for.
        QTimer::singleShot(handOverMs, socket, &QLocalSocket::disconnectFromServer);
        const auto read = [this, socket] {
            if (socket->bytesAvailable() < raiseRequest.size())
                return;
            if (socket->read(raiseRequest.size()) == raiseRequest && m_window) {
                m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
                m_window->show();
                m_window->raise();
                m_window->requestActivate();
                Console::line(QStringLiteral("Another start handed over to this window"));
                socket->write(raisedAnswer);
            }
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, socket, read);
        read();
    }
}
