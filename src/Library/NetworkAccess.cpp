#include "NetworkAccess.h"

#include "Console.h"

#include <QIODevice>
#include <QNetworkAccessManager>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QThread>

#include <atomic>

namespace NetworkAccess {
namespace {
std::atomic<int> timeoutMs { int(defaultTransferTimeout.count()) };

int defaultPort(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

QString originOf(const QUrl &url)
{
    return url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo)
        .toString();
}

bool isWrite(QNetworkAccessManager::Operation operation)
{
    return operation != QNetworkAccessManager::GetOperation
        && operation != QNetworkAccessManager::HeadOperation;
}

// What a request would carry to wherever it is redirected: its credentials or its body.
bool carriesSecrets(
    QNetworkAccessManager::Operation operation, const QNetworkRequest &request, const QIODevice *body)
{
    return isWrite(operation) || body || request.hasRawHeader("Authorization");
}

bool mayFollow(const QUrl &from, const QUrl &to, bool secrets)
{
    if (!isWebScheme(to))
        return false;
    if (isSameOrigin(from, to))
        return true;
    const bool downgrade = from.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0
        && to.scheme().compare(QLatin1String("http"), Qt::CaseInsensitive) == 0;
    return !secrets && !downgrade;
}

// A request body that can be read once only. When a kept-alive connection closes under a
// request, Qt's HTTP layer sends the request again on a new connection, as long as it can
// rewind the body; a school that had acted on the first copy would act twice. This body
// cannot be rewound, so the layer gives up and the reply fails (ContentReSendError) instead.
class SendOnceBody : public QIODevice {
public:
    SendOnceBody(QIODevice *body, qint64 length) : m_body(body), m_left(length)
    {
        open(QIODevice::ReadOnly);
        connect(body, &QIODevice::readyRead, this, &QIODevice::readyRead);
    }
    bool isSequential() const override { return true; }
    bool reset() override { return false; }
    qint64 bytesAvailable() const override { return m_left + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        if (m_left <= 0)
            return -1;
        const qint64 read = m_body->read(data, qMin(maxSize, m_left));
        if (read > 0)
            m_left -= read;
        return read;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QIODevice *m_body;
    qint64 m_left;
};

// The length of a body still to be read: what a random-access body holds from its
// position, or what the request declares for a stream; -1 when neither tells.
qint64 lengthOf(const QNetworkRequest &request, const QIODevice &body)
{
    if (!body.isSequential())
        return body.size() - body.pos();
    const QVariant declared = request.header(QNetworkRequest::ContentLengthHeader);
    return declared.isValid() ? declared.toLongLong() : -1;
}

// A manager that decides on every redirect itself (the policy above) instead of leaving it
// to Qt's default, which follows any redirect that does not go from https to http.
class OriginBoundManager : public QNetworkAccessManager {
protected:
    QNetworkReply *createRequest(
        Operation operation, const QNetworkRequest &original, QIODevice *body) override
    {
        QNetworkRequest request = original;
        request.setAttribute(
            QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
        const bool secrets = carriesSecrets(operation, request, body);
        // A write reaches the server at most once by itself (SendOnceBody). A body of unknown
        // length is buffered by Qt and could be sent again; none of the app's is such.
        SendOnceBody *once = nullptr;
        if (body && isWrite(operation) && lengthOf(request, *body) >= 0) {
            const qint64 length = lengthOf(request, *body);
            request.setHeader(QNetworkRequest::ContentLengthHeader, length);
            // Without this Qt copies a stream into a buffer of its own, which it can rewind.
            request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
            once = new SendOnceBody(body, length);
        }
        QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, request, once ? once : body);
        if (once)
            once->setParent(reply);
        // Each hop is judged from the address it leaves, which this slot keeps itself.
        connect(reply, &QNetworkReply::redirected, reply,
            [reply, secrets, from = request.url()](const QUrl &to) mutable {
                if (mayFollow(from, to, secrets)) {
                    from = to;
                    emit reply->redirectAllowed();
                    return;
                }
                Console::line(QStringLiteral("Redirect from %1 to another origin refused: %2")
                                  .arg(originOf(from), originOf(to)));
                reply->abort();
            });
        return reply;
    }
};

// Made on first use and deleted when its thread finishes. The GUI thread's manager is left
// to the end of the process: destroying it after the application object, as a thread_local
// or static would, tears down its connections with no event loop left.
QNetworkAccessManager *makeManager()
{
    auto *made = new OriginBoundManager;
    QObject::connect(QThread::currentThread(), &QThread::finished, made, &QObject::deleteLater);
    return made;
}

thread_local QNetworkAccessManager *schoolManager = nullptr;
} // namespace

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

QNetworkAccessManager &manager()
{
    if (!schoolManager)
        schoolManager = makeManager();
    // Read on every use, so a changed limit reaches managers made before the change.
    if (schoolManager->transferTimeout() != timeoutMs)
        schoolManager->setTransferTimeout(timeoutMs);
    return *schoolManager;
}

QNetworkAccessManager &chatServiceManager()
{
    thread_local QNetworkAccessManager *chatManager = nullptr;
    if (!chatManager) {
        chatManager = makeManager();
        chatManager->setProxy(QNetworkProxy::NoProxy);
    }
    return *chatManager;
}

void resetSession()
{
    QNetworkAccessManager &school = manager();
    // The manager deletes the jar it owned and takes this one.
    school.setCookieJar(new QNetworkCookieJar);
    school.clearAccessCache();
}

void setTransferTimeout(std::chrono::milliseconds timeout)
{
    timeoutMs = int(timeout.count());
}

std::chrono::milliseconds transferTimeout()
{
    return std::chrono::milliseconds(timeoutMs.load());
}

} // namespace NetworkAccess
