#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include <chrono>
#include <functional>

class QTcpServer;
class QTcpSocket;

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One file part of a multipart form as the server received it.
struct RecordedFilePart {
    QString name;
    QString filename;
    QByteArray contentType;
    QByteArray bytes;
};

// One request as the server received it.
struct RecordedRequest {
    QByteArray method;
    // The request target as sent, query included.
    QString target;
    // The target without its query.
    QString path;
    HttpHeaders headers;
    QByteArray body;
    // The text parts of a multipart/form-data body, in the order sent.
    QList<QPair<QString, QString>> fields;
    QList<RecordedFilePart> files;
    // The connection it came on, counted from 1 in the order the server accepted them.
    int connection = 0;

    // Case-insensitive; an empty value when absent (use hasHeader to tell the two apart).
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    QStringList fieldNames() const;
    QString field(const QString &name) const;
};

// What the server does with one request.
struct ScriptedResponse {
    enum class Drop {
        None,
        // The connection is closed without a byte of answer.
        BeforeHeaders,
        // Headers announce the whole body, half of it is sent, then the connection closes.
        MidBody,
    };

    int status = 200;
    // Empty: the usual phrase of the status.
    QByteArray reason;
    HttpHeaders headers;
    QByteArray body;
    // Wait this long before the first byte of the answer.
    std::chrono::milliseconds delay { 0 };
    Drop drop = Drop::None;
    // Send the body with Transfer-Encoding: chunked instead of Content-Length.
    bool chunked = false;
    // When > 0, the body goes out in pieces of this many bytes, `pieceInterval` apart.
    int pieceSize = 0;
    std::chrono::milliseconds pieceInterval { 0 };

    static ScriptedResponse json(const QByteArray &body, int status = 200);
    static ScriptedResponse html(const QByteArray &body, int status = 200);
    // A 200 JSON answer that is cut off as `drop` says. (A designated initializer such as
    // { .drop = ... } trips -Wmissing-field-initializers on GCC 12.)
    static ScriptedResponse dropped(Drop drop, const QByteArray &body = "{}");
};

// A real HTTP/1.1 server on 127.0.0.1 (a free port) inside the test process, for tests of
// anything that talks HTTP: it records every request and answers as scripted. It runs on
// the test's event loop, so the test must spin it (awaitTask, QTRY_*, waitForRequests).
// Keep-alive connections, Content-Length and chunked request bodies are understood.
// A path with no script answers 404.
class TestHttpServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<ScriptedResponse(const RecordedRequest &)>;

    explicit TestHttpServer(QObject *parent = nullptr);
    ~TestHttpServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>" followed by `path`.
    QString url(const QString &path = {}) const;

    // Every request to `path` (matched with its query first, then without) gets `response`.
    void respond(const QString &path, const ScriptedResponse &response);
    // Requests to `path` get these answers one after the other; the last one then stays.
    void respondInTurn(const QString &path, const QList<ScriptedResponse> &responses);
    // Decides for every path without a script.
    void setHandler(Handler handler);

    QList<RecordedRequest> requests() const { return m_requests; }
    // The requests whose path (without query) is `path`.
    QList<RecordedRequest> requestsTo(const QString &path) const;
    int requestCount() const { return int(m_requests.size()); }
    // How many connections the server has accepted.
    int connectionCount() const { return m_accepted; }
    void clearRequests() { m_requests.clear(); }

    // Spins the event loop until `count` requests in all have arrived; false on time-out.
    bool waitForRequests(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5));

signals:
    void requestReceived(const RecordedRequest &request);

private:
    struct Connection;

    void accept();
    void readFrom(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const RecordedRequest &request);
    // Writes the first piece, the rest `interval` apart; then closes or reads on.
    void sendPieces(
        QTcpSocket *socket, QList<QByteArray> pieces, std::chrono::milliseconds interval, bool closeAfter);
    ScriptedResponse responseFor(const RecordedRequest &request);

    QTcpServer *m_server;
    QHash<QTcpSocket *, Connection *> m_connections;
    QHash<QString, QList<ScriptedResponse>> m_scripts;
    Handler m_handler;
    QList<RecordedRequest> m_requests;
    int m_accepted = 0;
};
