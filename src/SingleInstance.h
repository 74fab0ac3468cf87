#pragma once
#include <QLockFile>
#include <QObject>
#include <QPointer>

#include <memory>

class QLocalServer;
class QWindow;

// One app per account: the stores of a profile (its data, cache and settings) belong to one
// process at a time. The first start holds a lock file in the data folder and listens on a
// local socket; a later start on the same profile and settings file finds the lock held,
// asks the running app over the socket to raise and focus its window, and exits. A lock left
// by a process that died (even by kill -9) is taken over. Another settings file (--settings)
// is another instance.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // After the application names are set and the settings file is chosen.
    SingleInstance();
    ~SingleInstance() override;

    // True when this process is the one to run. Otherwise it has asked the running one to
    // come to the front, and should exit with exitCode(): 0 when the running app answered,
    // 1 when it did not.
    bool claim();
    int exitCode() const { return m_exitCode; }
    // From now on a later start raises and focuses `window`.
    void serve(QWindow *window);

    // The name both sides use for the socket, from the profile and the settings file.
    static QString serverName();

private:
    void handOver();
    void answer();

    QLockFile m_lock;
    std::unique_ptr<QLocalServer> m_server;
    QPointer<QWindow> m_window;
    int m_exitCode = 0;
};
