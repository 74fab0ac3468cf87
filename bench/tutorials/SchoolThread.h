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

private:
    void inThread(const std::function<void()> &work)
    {
        QMetaObject::invokeMethod(&m_context, work, Qt::BlockingQueuedConnection);
    }

    QThread m_thread;
    QObject m_context;
    TestHttpServer *m_server = nullptr;
};
