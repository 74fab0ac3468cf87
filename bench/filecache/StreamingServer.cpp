/*
 * Serves a fixed-size HTTP body on the loopback interface for benchmarks. The constructor binds to
 * a port the kernel chooses, records it and starts one thread running serve(). That thread handles
 * one connection at a time: it reads up to the end of the headers, then sends a 200 with a
 * Content-Length and a repeating alphabet body. The destructor sets m_stopping, shuts the listener
 * down to wake accept(), joins the thread and closes the socket.
 */
#include "StreamingServer.h"

#include <QByteArray>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

StreamingServer::StreamingServer(qint64 bodySize) : m_bodySize(bodySize)
{
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    // The port stays 0, so the kernel assigns one, and getsockname() reads it back below.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Any failure to bind, listen or read back the address aborts the process through qFatal.
    if (bind(m_listener, reinterpret_cast<sockaddr *>(&address), length) != 0 || listen(m_listener, 4) != 0
        || getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        qFatal("bench server: cannot listen on 127.0.0.1");
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

StreamingServer::~StreamingServer()
{
    m_stopping = true;
    // Wakes the blocking accept().
    shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    close(m_listener);
}

void StreamingServer::serve()
{
    while (!m_stopping) {
        const int client = accept(m_listener, nullptr, nullptr);
        // A failed accept, including the one caused by the shutdown, loops back to test
        // m_stopping.
        if (client < 0)
            continue;
        answer(client);
        close(client);
    }
}

void StreamingServer::answer(int client) const
{
    // The request itself does not matter; read up to the end of its headers.
    QByteArray request;
    char buffer[4096];
    while (!request.contains("\r\n\r\n")) {
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        // If the peer closes or errors before the blank line, the connection is closed without a
        // reply.
        if (got <= 0)
            return;
        request.append(buffer, got);
    }
    const QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: "
        + QByteArray::number(m_bodySize) + "\r\nConnection: close\r\n\r\n";
    // A short send of the header abandons the reply.
    if (send(client, head.constData(), size_t(head.size()), MSG_NOSIGNAL) != head.size())
        return;
    // A 1 MiB block is rebuilt for each request; a 1.5 MiB body goes out as one full block and
    // then 0.5 MiB.
    QByteArray block(1024 * 1024, Qt::Uninitialized);
    for (qsizetype i = 0; i < block.size(); ++i)
        block[i] = char('a' + i % 26);
    // Partial sends only lower `left` by what was sent; m_stopping is checked before each send, so
    // the destructor can cut a long body short.
    for (qint64 left = m_bodySize; left > 0 && !m_stopping;) {
        const ssize_t sent
            = send(client, block.constData(), size_t(qMin<qint64>(left, block.size())), MSG_NOSIGNAL);
        if (sent <= 0)
            return;
        left -= sent;
    }
}
