#pragma once
#include "TestHttpServer.h"

#include <QThread>

#include <functional>

// The school on loopback, on a thread of its own so that serving the answer does not
// count as the screen's work (a real server is on another machine).
class SchoolThread {
public:
    SchoolThread()
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        inThread([this] { m_server = new TestHttpServer; });
    }
    ~SchoolThread()
    {
        inThread([this] { delete m_server; });
        m_thread.quit();
        m_thread.wait();
    }
    void respond(const QString &path, const ScriptedResponse &response)
    {
        inThread([&] { m_server->respond(path, response); });
    }
    QString url(const QString &path) const { return m_server->url(path); }

    // Points settings, caches and the token at `folder`, so that a benchmark touches none
    // of the user's, and the session bus nowhere (no keyring); call before the app object.
    static void usePrivateHome(const QString &folder)
    {
        for (const char *name : { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME" })
            qputenv(name, folder.toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder.toUtf8() + "/no-session-bus");
    }

private:
    void inThread(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    TestHttpServer *m_server = nullptr;
};
