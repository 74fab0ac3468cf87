#include "NetworkAccess.h"

#include "Console.h"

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

// What a request would carry to wherever it is redirected: its credentials or its body.
bool carriesSecrets(
    QNetworkAccessManager::Operation operation, const QNetworkRequest &request, const QIODevice *body)
{
    const bool plainFetch = operation == QNetworkAccessManager::GetOperation
        || operation == QNetworkAccessManager::HeadOperation;
    return !plainFetch || body || request.hasRawHeader("Authorization");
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
        QNetworkReply *reply = QNetworkAccessManager::createRequest(operation, request, body);
        const bool secrets = carriesSecrets(operation, request, body);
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
