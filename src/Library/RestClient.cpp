#include "RestClient.h"

#include "AppSettings.h"
#include "CachedAnswerAge.h"
#include "Connectivity.h"
#include "Console.h"
#include "CredentialStore.h"
#include "Deadline.h"
#include "Detach.h"
#include "FileCache.h"
#include "JsonText.h"
#include "LateAnswers.h"
#include "MultipartForm.h"
#include "NetworkAccess.h"
#include "Notices.h"
#include "ReadOutcome.h"
#include "Reconnection.h"
#include "ReplyLimit.h"
#include "ResponseCache.h"
#include "SessionEnd.h"

#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QFile>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <chrono>
#include <memory>

namespace {

// The probe page stands for "the internet"; when it is this slow, the live request is
// tried anyway and falls back to the cache on its own failure.
std::chrono::milliseconds probeLimit = RestClient::defaultProbeTimeout;
// How long a read waits for the school's first word before it shows the stored copy.
std::chrono::milliseconds firstByteLimit = RestClient::defaultFirstByteTimeout;

struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

QString messageOf(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

QNetworkRequest requestFor(const QString &url, const QMap<QString, QString> &headers)
{
    QNetworkRequest request { QUrl(url) };
    for (auto it = headers.begin(); it != headers.end(); ++it)
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    return request;
}

QMap<QString, QString> jsonHeaders()
{
    return { { QStringLiteral("Accept"), QStringLiteral("application/json") } };
}

// The token is read on every call rather than held, so a sign-out takes effect on the
// very next request. A missing token is sent as an empty one: the server decides. So is the
// token for any other origin than the one that issued it.
QCoro::Task<QMap<QString, QString>> authHeaders(QString url)
{
    QMap<QString, QString> headers = jsonHeaders();
    const std::optional<QString> token = co_await CredentialStore::tokenFor(QUrl(url));
    headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token.value_or(QString()));
    co_return headers;
}

// QNetworkReply names 4xx and 5xx answers as errors too (content, invalid-operation and
// server codes); those are answers. With no status at all, or a network-layer error or a
// broken stream after the status, the exchange itself failed: refused, reset, cut short.
bool isTransportFailure(const QNetworkReply &reply)
{
    const QNetworkReply::NetworkError code = reply.error();
    if (code == QNetworkReply::NoError)
        return false;
    if (!reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        return true;
    return code < QNetworkReply::ContentAccessDenied || code == QNetworkReply::ProtocolFailure;
}

// Failures that come before a byte of the request can have left: no connection was made.
RestError::Sent sentBefore(QNetworkReply::NetworkError code)
{
    switch (code) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return RestError::Sent::No;
    default:
        return RestError::Sent::Maybe;
    }
}

// The bounds of one school answer: a JSON envelope is small; a body past the cap is no
// answer of the school's but something to protect the app's memory from.
ReplyLimit schoolAnswerLimit(std::chrono::milliseconds deadline)
{
    return ReplyLimit { QStringLiteral("School answer"), ReplyLimit::schoolAnswer, deadline };
}

// Waits for a reply that `ReplyLimit::watch` already bounds and takes its answer; throws
// RestError when there is none.
QCoro::Task<LiveResponse> answerOf(ReplyPtr reply)
{
    co_await reply.get();
    if (const std::optional<QString> breach = ReplyLimit::breachOf(*reply))
        throw RestError(*breach);
    if (isTransportFailure(*reply))
        throw RestError(reply->errorString(), sentBefore(reply->error()));
    co_return LiveResponse { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), reply->readAll() };
}

// Waits for a reply within `limit` and takes its answer; throws RestError when there is none.
QCoro::Task<LiveResponse> answerOf(QNetworkReply *sent, ReplyLimit limit)
{
    limit.watch(sent);
    return answerOf(ReplyPtr(sent));
}

// The result rule of the guest operations and authPost: JSON on 200, otherwise the
// reason phrase on the console and null.
QVariant decodedOrNull(const LiveResponse &answer)
{
    if (answer.status != 200) {
        Console::line(answer.reasonPhrase);
        return {};
    }
    QVariant value;
    QString error;
    if (!JsonText::decode(answer.body, value, error))
        throw RestError(error);
    return value;
}

QCoro::Task<LiveResponse> postForm(
    QString url, QMap<QString, QString> headers, FormFields fields, std::chrono::milliseconds deadline)
{
    QHttpMultiPart *form = MultipartForm::fromFields(fields);
    QNetworkReply *reply = NetworkAccess::manager().post(requestFor(url, headers), form);
    form->setParent(reply);
    const ReplyLimit limit = schoolAnswerLimit(deadline);
    co_return co_await answerOf(reply, limit);
}

// The school no longer takes the token of an authenticated read or write.
QCoro::Task<void> endSessionOn401(int status)
{
    if (status == 401)
        co_await SessionEnd::signOut();
}

// Offline (no connection, no probe answer) or in place of a live answer that failed.
enum class CacheUse { Offline, Fallback };

// The cached answer of an endpoint, decoded; null when there is none or it is not JSON.
QCoro::Task<QVariant> cachedValue(const RestClient &client, QString endpoint, CacheUse use)
{
    const std::optional<QString> text = co_await client.getCachedResponse(endpoint);
    if (!text) {
        if (use == CacheUse::Offline)
            Console::line(QStringLiteral("No cached data available"));
        co_return QVariant();
    }
    QVariant value;
    QString error;
    if (!JsonText::decode(text->toUtf8(), value, error)) {
        Console::line(QStringLiteral("Cached JSON decode error: ") + error);
        co_return QVariant();
    }
    CachedAnswerAge::instance()->answeredFromCache(ResponseCache::keyFor(client.baseUrl(), endpoint));
    co_return value;
}

// Whether `reply` has its response headers, or has ended, within `limit`.
QCoro::Task<bool> headersWithin(QNetworkReply *reply, std::chrono::milliseconds limit)
{
    if (reply->isFinished() || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        co_return true;
    Deadline deadline(limit);
    const auto arrived = [&deadline] { deadline.finish(); };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, deadline.context(), arrived);
    QObject::connect(reply, &QNetworkReply::finished, deadline.context(), arrived);
    co_return co_await deadline.wait();
}

// The answer of a read's reply, or nullopt after the console line of its failure.
QCoro::Task<std::optional<LiveResponse>> liveAnswerOf(ReplyPtr reply)
{
    try {
        co_return co_await answerOf(std::move(reply));
    } catch (const std::exception &error) {
        Console::line(QStringLiteral("Network request error: ") + messageOf(error));
    }
    co_return std::nullopt;
}

// The rest of a read whose stored copy was shown because the school was silent: a good
// answer is stored and kept for the screen, which then reads again.
QCoro::Task<void> lateAnswer(ReplyPtr reply, QString baseUrl, QString endpoint, QString account)
{
    const std::optional<LiveResponse> answer = co_await liveAnswerOf(std::move(reply));
    if (!answer)
        co_return;
    const ReadOutcome outcome = ReadOutcome::of(*answer, baseUrl, endpoint, account);
    if (outcome.kind != ReadOutcome::Answered || ResponseCache::currentAccount() != account)
        co_return;
    LateAnswers::keep(ResponseCache::keyFor(baseUrl, endpoint, account), outcome.value);
    Reconnection::instance()->schoolAnswered();
}

} // namespace

RestClient::RestClient(const QString &baseUrl) : m_baseUrl(baseUrl)
{
}

RestClient::RestClient() : m_baseUrl(AppSettings::instance().baseUrl)
{
}

RestClient RestClient::withDeadline(std::chrono::milliseconds deadline) const
{
    RestClient bounded = *this;
    bounded.m_deadline = deadline;
    return bounded;
}

QCoro::Task<QVariant> RestClient::guestPost(FormFields fields) const
{
    // Named, not temporaries: they live across the co_await.
    const QString url = m_baseUrl + QStringLiteral("/sign-in");
    const QMap<QString, QString> headers = jsonHeaders();
    const std::chrono::milliseconds deadline = m_deadline;
    const LiveResponse answer = co_await postForm(url, headers, std::move(fields), deadline);
    co_return decodedOrNull(answer);
}

QCoro::Task<QVariant> RestClient::guestGet() const
{
    QNetworkReply *reply
        = NetworkAccess::manager().get(requestFor(m_baseUrl + QStringLiteral("/get-grade"), jsonHeaders()));
    const ReplyLimit limit = schoolAnswerLimit(m_deadline);
    const LiveResponse answer = co_await answerOf(reply, limit);
    co_return decodedOrNull(answer);
}

QCoro::Task<QVariant> RestClient::authPost(QString endpoint, FormFields fields) const
{
    // Taken before the first suspension: a caller that does not await may drop the client.
    const QString url = m_baseUrl + endpoint;
    const std::chrono::milliseconds deadline = m_deadline;
    QMap<QString, QString> headers = co_await authHeaders(url);
    const LiveResponse answer = co_await postForm(url, std::move(headers), std::move(fields), deadline);
    co_await endSessionOn401(answer.status);
    co_return decodedOrNull(answer);
}

QCoro::Task<QVariant> RestClient::authGet(QString endpoint) const
{
    // A copy in the coroutine: a caller that does not await may drop the client.
    const RestClient self = *this;
    // The answer belongs to the account signed in now; taken before the first suspension.
    const QString account = ResponseCache::currentAccount();
    const QString key = ResponseCache::keyFor(self.baseUrl(), endpoint, account);
    const QString url = self.baseUrl() + endpoint;
    const QMap<QString, QString> headers = co_await authHeaders(url);
    // An answer that came late, moments ago, is the newest there is: the screen that shows
    // the stored copy reads again to get it.
    if (std::optional<QVariant> late = LateAnswers::take(key)) {
        Reconnection::instance()->schoolAnswered();
        co_return *late;
    }
    if (!co_await self.checkInternetConnection())
        co_return co_await cachedValue(self, endpoint, CacheUse::Offline);

    ReplyPtr reply(NetworkAccess::manager().get(requestFor(self.baseUrl() + endpoint, headers)));
    schoolAnswerLimit(self.m_deadline).watch(reply.get());
    // A school that takes the request and says nothing does not hold the screen: the stored
    // copy is shown, and the request goes on within its limits to bring the new answer.
    if (!co_await headersWithin(reply.get(), firstByteLimit)) {
        const QVariant stored = co_await cachedValue(self, endpoint, CacheUse::Fallback);
        if (stored.isValid()) {
            Console::line(
                QStringLiteral("No answer within %1 seconds; the stored copy of %2 is shown meanwhile")
                    .arg(QString::number(double(firstByteLimit.count()) / 1000), endpoint));
            detach(lateAnswer(std::move(reply), self.baseUrl(), endpoint, account),
                QStringLiteral("The late answer of ") + endpoint);
            co_return stored;
        }
    }
    const std::optional<LiveResponse> answer = co_await liveAnswerOf(std::move(reply));
    if (!answer)
        co_return co_await cachedValue(self, endpoint, CacheUse::Fallback);
    co_await endSessionOn401(answer->status);
    const ReadOutcome outcome = ReadOutcome::of(*answer, self.baseUrl(), endpoint, account);
    if (outcome.kind == ReadOutcome::Failed)
        co_return co_await cachedValue(self, endpoint, CacheUse::Fallback);
    if (outcome.kind == ReadOutcome::Answered)
        Reconnection::instance()->schoolAnswered();
    co_return outcome.value;
}

QCoro::Task<QVariant> RestClient::authGetLive(QString endpoint) const
{
    // A copy in the coroutine: a caller that does not await may drop the client.
    const RestClient self = *this;
    const QMap<QString, QString> headers = co_await authHeaders(self.baseUrl() + endpoint);
    const LiveResponse answer = co_await self.sendLiveRequest(endpoint, headers);
    co_await endSessionOn401(answer.status);
    co_return decodedOrNull(answer);
}

QCoro::Task<bool> RestClient::checkInternetConnection() const
{
    QSet<ConnectionType> types;
    try {
        types = ConnectivitySource::current().connectionTypes();
    } catch (const std::exception &error) {
        Console::line(QStringLiteral("Error checking connectivity: ") + messageOf(error));
        co_return true;
    }
    if (!mayBeOnline(types)) {
        Reconnection::instance()->probeAnswered(false);
        co_return false;
    }

    // With no check page set, the platform's own report of the connection (the desktop's
    // network check) is the answer, and the request itself decides.
    const QString probeUrl = AppSettings::instance().connectivityProbeUrl;
    if (probeUrl.isEmpty())
        co_return true;
    QNetworkRequest request { QUrl(probeUrl) };
    request.setRawHeader("Accept", "text/html");
    ReplyPtr reply(NetworkAccess::manager().get(request));
    const std::chrono::milliseconds limit = probeLimit;
    Deadline deadline(limit);
    QObject::connect(
        reply.get(), &QNetworkReply::finished, deadline.context(), [&deadline] { deadline.finish(); });
    if (!reply->isFinished() && !co_await deadline.wait()) {
        reply->abort();
        Console::line(QStringLiteral("Internet connectivity test failed: no answer within %1 seconds")
                          .arg(QString::number(double(limit.count()) / 1000)));
        co_return true;
    }
    if (isTransportFailure(*reply)) {
        Console::line(QStringLiteral("Internet connectivity test failed: ") + reply->errorString());
        co_return true;
    }
    const bool online = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    Reconnection::instance()->probeAnswered(online);
    co_return online;
}

std::chrono::milliseconds RestClient::probeTimeout()
{
    return probeLimit;
}

void RestClient::setProbeTimeout(std::chrono::milliseconds timeout)
{
    probeLimit = timeout;
}

std::chrono::milliseconds RestClient::firstByteTimeout()
{
    return firstByteLimit;
}

void RestClient::setFirstByteTimeout(std::chrono::milliseconds timeout)
{
    firstByteLimit = timeout;
}

QCoro::Task<LiveResponse> RestClient::sendLiveRequest(QString endpoint, QMap<QString, QString> headers) const
{
    QNetworkReply *reply = NetworkAccess::manager().get(requestFor(m_baseUrl + endpoint, headers));
    const ReplyLimit limit = schoolAnswerLimit(m_deadline);
    co_return co_await answerOf(reply, limit);
}

QCoro::Task<void> RestClient::cacheResponse(QString endpoint, QByteArray body) const
{
    co_await storeResponse(ResponseCache::keyFor(m_baseUrl, endpoint), endpoint, body);
}

QCoro::Task<std::optional<QString>> RestClient::getCachedResponse(QString endpoint) const
{
    // Only what is stored: a download of the key made here would carry no token, so it could
    // never bring the student's data, only whatever the address gives anyone (a portal's page,
    // a redirect's target) to be kept as the account's offline copy.
    const std::optional<QString> path
        = FileCache::instance().getValid(ResponseCache::keyFor(m_baseUrl, endpoint));
    if (!path)
        co_return std::nullopt;
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) {
        Console::line(QStringLiteral("Error reading cached data: ") + file.errorString());
        co_return std::nullopt;
    }
    co_return QString::fromUtf8(file.readAll());
}

QCoro::Task<std::optional<QString>> RestClient::getCurrentToken()
{
    return CredentialStore::token();
}

QCoro::Task<std::optional<QString>> RestClient::getRole()
{
    co_return CredentialStore::preference(QStringLiteral("role"));
}

QCoro::Task<StoredUser> RestClient::getCurrentUser()
{
    return CredentialStore::user();
}

QCoro::Task<void> RestClient::storeUser(QString email, QString userId, QString token, QString role)
{
    return CredentialStore::store(std::move(email), std::move(userId), std::move(token), std::move(role));
}

QCoro::Task<bool> RestClient::logout()
{
    co_await CredentialStore::clear();
    NetworkAccess::resetSession();
    co_return true;
}

void RestClient::error(const QString &message)
{
    Notices::error(message);
}

void RestClient::success(const QString &message)
{
    Notices::success(message);
}
