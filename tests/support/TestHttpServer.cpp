/*
 * Runs a small HTTP/1.1 server on a free localhost port for tests. Each accepted socket gets a
 * Connection holding unparsed bytes. readFrom parses one request at a time, then records it and
 * hands it to answer. answer picks a response from per-path scripts, then the handler, then a 404.
 * After the scripted delay it writes the head and passes body pieces to sendPieces, which sends
 * them on timers. When the last piece is out, the connection either closes or is freed to read a
 * request already queued behind.
 */
#include "TestHttpServer.h"

#include "MultipartBody.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

// ---- RecordedRequest ----

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    // Names compare case-insensitively, and the first of repeated headers wins.
    for (const auto &header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return header.second;
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QStringList RecordedRequest::fieldNames() const
{
    QStringList names;
    for (const auto &field : fields)
        names << field.first;
    return names;
}

QString RecordedRequest::field(const QString &name) const
{
    // A name sent twice appears twice in fieldNames, but this returns the first value.
    for (const auto &field : fields)
        if (field.first == name)
            return field.second;
    return {};
}

// ---- ScriptedResponse ----

ScriptedResponse ScriptedResponse::json(const QByteArray &body, int status)
{
    ScriptedResponse response;
    response.status = status;
    // Only Content-Type is set here; Content-Length is added when the response is sent.
    response.headers = { { "Content-Type", "application/json" } };
    response.body = body;
    return response;
}

ScriptedResponse ScriptedResponse::html(const QByteArray &body, int status)
{
    // Built on json for status and body, then its header is replaced.
    ScriptedResponse response = json(body, status);
    response.headers = { { "Content-Type", "text/html; charset=utf-8" } };
    return response;
}

ScriptedResponse ScriptedResponse::dropped(Drop drop, const QByteArray &body)
{
    // drop decides where answer cuts the connection: before the head, in the middle of the body,
    // or after the response.
    ScriptedResponse response = json(body);
    response.drop = drop;
    return response;
}

namespace {

QByteArray usualReason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 422:
        return "Unprocessable Content";
    case 500:
        return "Internal Server Error";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    default:
        // Any other status gets this generic reason unless the response names its own.
        return "Status";
    }
}

// The request head up to its blank line: request line and header lines.
bool parseHead(const QByteArray &head, RecordedRequest &request)
{
    const QList<QByteArray> lines = head.split('\n');
    // The request line needs a method, a target and a version. Trimming removes the CR left over
    // from splitting on '\n'.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    if (requestLine.size() < 3)
        return false;
    request.method = requestLine[0];
    request.target = QString::fromUtf8(requestLine[1]);
    // The path drops the query: "/upload?x=1" gives "/upload".
    request.path = request.target.section(u'?', 0, 0);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        // colon > 0 skips lines that have no name. Trimming also drops each value's CR.
        if (colon > 0)
            request.headers.append({ lines[i].left(colon).trimmed(), lines[i].mid(colon + 1).trimmed() });
    }
    return true;
}

// Decodes a chunked body starting at `from`; returns the index after it, or -1 when the
// buffer does not hold all of it yet.
qsizetype takeChunked(const QByteArray &buffer, qsizetype from, QByteArray &body)
{
    qsizetype pos = from;
    for (;;) {
        const qsizetype lineEnd = buffer.indexOf("\r\n", pos);
        if (lineEnd < 0)
            return -1;
        bool ok = false;
        // The size is hex, and chunk extensions after ';' are ignored: "1a;ext" gives 26.
        const qsizetype size
            = buffer.mid(pos, lineEnd - pos).split(';').value(0).trimmed().toLongLong(&ok, 16);
        // An unreadable size line returns -1, the same as data that has not arrived yet.
        if (!ok)
            return -1;
        pos = lineEnd + 2;
        if (size == 0) {
            // Trailers, if any, end with a blank line.
            const qsizetype end = buffer.indexOf("\r\n", pos);
            if (end < 0)
                return -1;
            // With no trailers, the blank line right after the zero chunk ends the body.
            if (end == pos)
                return end + 2;
            const qsizetype trailersEnd = buffer.indexOf("\r\n\r\n", pos);
            return trailersEnd < 0 ? -1 : trailersEnd + 4;
        }
        // The whole chunk and its trailing CRLF must already be in the buffer.
        if (buffer.size() < pos + size + 2)
            return -1;
        body += buffer.mid(pos, size);
        // Skips the chunk's trailing two bytes without checking them.
        pos += size + 2;
    }
}

QByteArray chunk(const QByteArray &piece)
{
    // Example: a 26-byte piece becomes "1a\r\n", the bytes, then "\r\n".
    return QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
}

bool hasHeader(const HttpHeaders &headers, const QByteArray &name)
{
    for (const auto &header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

// Per-connection state: bytes not yet parsed, and whether an answer is under way
// (requests behind it wait, as HTTP/1.1 answers in order).
struct TestHttpServer::Connection {
    QByteArray buffer;
    // While true, new bytes are only buffered, so answers go out in request order.
    bool answering = false;
    // Counts from 1 in order of acceptance. It is copied into each request, so tests can tell
    // whether requests shared a connection.
    int number = 0;
};

TestHttpServer::TestHttpServer(QObject *parent) : QObject(parent), m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TestHttpServer::accept);
    // Port 0 lets the system choose a free port. Failing to listen aborts the whole test run.
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qFatal("TestHttpServer cannot listen: %s", qPrintable(m_server->errorString()));
}

TestHttpServer::~TestHttpServer()
{
    // Disconnecting first keeps the sockets' disconnected handlers from touching m_connections
    // while it is emptied.
    for (auto it = m_connections.begin(); it != m_connections.end(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
    qDeleteAll(m_connections);
}

quint16 TestHttpServer::port() const
{
    return m_server->serverPort();
}

QString TestHttpServer::url(const QString &path) const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port()) + path;
}

void TestHttpServer::respond(const QString &path, const ScriptedResponse &response)
{
    // A single response repeats for every request to the path.
    m_scripts[path] = { response };
}

void TestHttpServer::respondInTurn(const QString &path, const QList<ScriptedResponse> &responses)
{
    // Each response is used once, except the last, which then repeats.
    m_scripts[path] = responses;
}

void TestHttpServer::setHandler(Handler handler)
{
    m_handler = std::move(handler);
}

QList<RecordedRequest> TestHttpServer::requestsTo(const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const auto &request : m_requests)
        if (request.path == path)
            matching << request;
    return matching;
}

bool TestHttpServer::waitForRequests(int count, std::chrono::milliseconds timeout)
{
    QDeadlineTimer deadline(timeout);
    // Waits in slices of at most 20 ms, so the deadline is checked often.
    while (requestCount() < count && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    return requestCount() >= count;
}

void TestHttpServer::accept()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        auto *connection = new Connection;
        connection->number = ++m_accepted;
        m_connections.insert(socket, connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            // The Connection is deleted at once. The socket is deleted later, because this runs
            // inside the socket's own signal.
            delete m_connections.take(socket);
            socket->deleteLater();
        });
    }
}

void TestHttpServer::readFrom(QTcpSocket *socket)
{
    Connection *connection = m_connections.value(socket);
    if (!connection)
        return;
    connection->buffer += socket->readAll();
    // Pipelined requests wait in the buffer. sendPieces calls this again once the current answer
    // is done.
    if (connection->answering)
        return;
    QByteArray &buffer = connection->buffer;
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0)
        return;
    RecordedRequest request;
    if (!parseHead(buffer.left(headEnd), request)) {
        // A request line that cannot be parsed closes the connection.
        socket->disconnectFromHost();
        return;
    }
    qsizetype end = headEnd + 4;
    if (request.header("Transfer-Encoding").toLower().contains("chunked")) {
        end = takeChunked(buffer, end, request.body);
        if (end < 0)
            return;
    } else {
        // A missing Content-Length gives 0, so the body is empty.
        const qsizetype length = request.header("Content-Length").toLongLong();
        if (buffer.size() < end + length)
            return;
        request.body = buffer.mid(end, length);
        end += length;
    }
    // Only this request's bytes are removed; anything after them belongs to the next request.
    buffer.remove(0, end);

    // A body that is not multipart gives an empty boundary, and parse then returns no parts.
    const QByteArray boundary = MultipartBody::boundaryOf(request.header("Content-Type"));
    for (const auto &part : MultipartBody::parse(request.body, boundary)) {
        if (part.filename.isNull())
            request.fields.append({ part.name, QString::fromUtf8(part.bytes) });
        else
            request.files.append({ part.name, part.filename, part.contentType, part.bytes });
    }
    request.connection = connection->number;
    m_requests.append(request);
    // Set before the signal and the answer, so bytes arriving meanwhile are only buffered.
    connection->answering = true;
    emit requestReceived(request);
    answer(socket, request);
}

ScriptedResponse TestHttpServer::responseFor(const RecordedRequest &request)
{
    // The exact target, query included, is tried before the bare path, so "/a?x=1" can be scripted
    // apart from "/a".
    for (const QString &key : { request.target, request.path }) {
        auto script = m_scripts.find(key);
        if (script == m_scripts.end() || script->isEmpty())
            continue;
        // Earlier scripted responses are used once each, and the last one stays. Example: a script
        // of three serves requests 1, 2 and 3, then the third again.
        return script->size() > 1 ? script->takeFirst() : script->first();
    }
    if (m_handler)
        return m_handler(request);
    return ScriptedResponse::html("<html><body>Not Found</body></html>", 404);
}

void TestHttpServer::answer(QTcpSocket *socket, const RecordedRequest &request)
{
    const ScriptedResponse response = responseFor(request);
    // A dropped response, or a client sending "Connection: close", ends the connection after the
    // answer.
    const bool closeAfter
        = response.drop != ScriptedResponse::Drop::None || request.header("Connection").toLower() == "close";

    // The timer's context is the socket, so nothing runs if the socket is destroyed first.
    QTimer::singleShot(
        response.delay, socket, [this, socket, response, closeAfter, head = request.method == "HEAD"] {
            // Closes without writing a single byte.
            if (response.drop == ScriptedResponse::Drop::BeforeHeaders) {
                socket->disconnectFromHost();
                return;
            }
            QByteArray wire = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                + (response.reason.isEmpty() ? usualReason(response.status) : response.reason) + "\r\n";
            for (const auto &header : response.headers)
                wire += header.first + ": " + header.second + "\r\n";
            // Chunked framing replaces the length. Otherwise Content-Length is added unless the
            // script set its own, which is then sent as given.
            if (response.chunked)
                wire += "Transfer-Encoding: chunked\r\n";
            else if (!hasHeader(response.headers, "Content-Length"))
                wire += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
            wire += closeAfter ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
            socket->write(wire);

            // HEAD gets the headers, including the full body's length, but no body.
            QByteArray body = head ? QByteArray() : response.body;
            if (response.drop == ScriptedResponse::Drop::MidBody)
                body.truncate(body.size() / 2);
            QList<QByteArray> pieces;
            const qsizetype step
                = response.pieceSize > 0 ? response.pieceSize : qMax<qsizetype>(body.size(), 1);
            for (qsizetype at = 0; at < body.size(); at += step)
                pieces << body.mid(at, step);
            if (response.chunked) {
                for (auto &piece : pieces)
                    piece = chunk(piece);
                // The terminating zero chunk is added only when nothing is dropped.
                if (response.drop == ScriptedResponse::Drop::None)
                    pieces << QByteArray("0\r\n\r\n");
            }

            sendPieces(socket, pieces, response.pieceInterval, closeAfter);
        });
}

void TestHttpServer::sendPieces(
    QTcpSocket *socket, QList<QByteArray> pieces, std::chrono::milliseconds interval, bool closeAfter)
{
    if (!pieces.isEmpty()) {
        socket->write(pieces.takeFirst());
        // The interval applies only between pieces. After the last piece, the finishing step runs
        // on the next pass of the event loop.
        QTimer::singleShot(pieces.isEmpty() ? std::chrono::milliseconds(0) : interval, socket,
            [this, socket, pieces, interval, closeAfter] {
                sendPieces(socket, pieces, interval, closeAfter);
            });
        return;
    }
    if (closeAfter) {
        socket->disconnectFromHost();
        return;
    }
    // The Connection is gone if the client has already disconnected. Otherwise it is freed, and
    // any request already buffered is answered.
    if (Connection *connection = m_connections.value(socket)) {
        connection->answering = false;
        readFrom(socket);
    }
}
