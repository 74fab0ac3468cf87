/*
 * Gives the test process a PulseAudio server. It reuses the one named by PULSE_SERVER when that
 * socket file exists. Otherwise it starts pulseaudio with a null sink and an anonymous unix socket
 * under a temporary folder named after this process, waits for the socket to appear, and points
 * PULSE_SERVER at it. Each failure leaves ready false and a reason in problem. The destructor
 * stops the child.
 */
#include "NullSoundServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

namespace {

QString socketOf(const QString &address)
{
    // Only "unix:" addresses are recognised. Anything else maps to an empty path, which
    // QFileInfo::exists rejects, so a non-unix address leads to starting a private server.
    return address.startsWith(QStringLiteral("unix:")) ? address.mid(5) : QString();
}

} // namespace

NullSoundServer::NullSoundServer()
{
    const QString given = qEnvironmentVariable("PULSE_SERVER");
    if (!given.isEmpty() && QFileInfo::exists(socketOf(given))) {
        m_ready = true;
        return;
    }
    const QString program = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
    if (program.isEmpty()) {
        m_problem = QStringLiteral("pulseaudio is not installed");
        return;
    }
    // A folder of its own, so it never meets the user's sound server.
    const QString folder
        = QDir::temp().filePath(QStringLiteral("kestrune-sound-%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(folder + QStringLiteral("/runtime"));
    QFile::setPermissions(folder + QStringLiteral("/runtime"),
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // HOME and XDG_RUNTIME_DIR point into the folder, so the server keeps its state and socket
    // there. PULSE_SERVER is removed so the child is not told of any other server.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), folder);
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder + QStringLiteral("/runtime"));
    environment.remove(QStringLiteral("PULSE_SERVER"));
    m_server.setProcessEnvironment(environment);
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The socket path is given to the protocol module, so the server listens exactly where the
    // loop below waits.
    const QString socket = folder + QStringLiteral("/runtime/pulse/native");
    // Anyone who can reach the socket may play: it lies in a folder only we can open.
    m_server.start(program,
        { QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
            QStringLiteral("--log-level=error"), QStringLiteral("-L"),
            QStringLiteral("module-null-sink sink_name=nullsink"), QStringLiteral("-L"),
            QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket });
    // -n skips the default configuration, so only the two modules loaded with -L exist. An
    // exit-idle-time of -1 keeps the server alive with no clients.
    if (!m_server.waitForStarted(5000)) {
        m_problem = QStringLiteral("pulseaudio did not start");
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // Polls every 50 ms for up to 10 s, and stops early if the server has already exited.
    while (!QFileInfo::exists(socket) && clock.elapsed() < 10000 && m_server.state() == QProcess::Running)
        QThread::msleep(50);
    if (!QFileInfo::exists(socket)) {
        m_problem = QStringLiteral("pulseaudio gave no socket");
        return;
    }
    // Set in this process's environment, so sound code under test, and any child it starts, finds
    // this server.
    qputenv("PULSE_SERVER", (QStringLiteral("unix:") + socket).toUtf8());
    m_ready = true;
}

NullSoundServer::~NullSoundServer()
{
    if (m_server.state() != QProcess::NotRunning) {
        // Asks politely first, and kills only if the server is still running after 3 s.
        m_server.terminate();
        if (!m_server.waitForFinished(3000))
            m_server.kill();
        m_server.waitForFinished(1000);
    }
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}
