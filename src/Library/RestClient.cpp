#include "RestClient.h"

#include "AppSettings.h"
#include "CachedAnswerAge.h"
#include "Connectivity.h"
#include "Console.h"
#include "CredentialStore.h"
#include "Deadline.h"
#include "FileCache.h"
#include "JsonText.h"
#include "MultipartForm.h"
#include "NetworkAccess.h"
#include "Notices.h"
#include "ReplyLimit.h"
#include "ResponseCache.h"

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
// very next request. A missing token is sent as an empty one: the server decides.
QCoro::Task<QMap<QString, QString>> authHeaders()
{
    QMap<QString, QString> headers = jsonHeaders();
    const std::optional<QString> token = co_await CredentialStore::token();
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

// The bounds of one school answer: a JSON envelope is small; a body past the cap is no
// answer of the school's but something to protect the app's memory from.
ReplyLimit schoolAnswerLimit(std::chrono::milliseconds deadline)
{
    return ReplyLimit { QStringLiteral("School answer"), ReplyLimit::schoolAnswer, deadline };
}

// Waits for a reply within `limit` and takes its answer; throws RestError when there is none.
QCoro::Task<LiveResponse> answerOf(QNetworkReply *sent, ReplyLimit limit)
{
    ReplyPtr reply(sent);
    limit.watch(reply.get());
    co_await reply.get();
    if (const std::optional<QString> breach = ReplyLimit::breachOf(*reply))
        throw RestError(*breach);
    if (isTransportFailure(*reply))
        throw RestError(reply->errorString());
    co_return LiveResponse { reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
        reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString(), reply->readAll() };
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

QCoro::Task<QVariant> postForm(
    QString url, QMap<QString, QString> headers, FormFields fields, std::chrono::milliseconds deadline)
{
    QHttpMultiPart *form = MultipartForm::fromFields(fields);
    QNetworkReply *reply = NetworkAccess::manager().post(requestFor(url, headers), form);
    form->setParent(reply);
    const ReplyLimit limit = schoolAnswerLimit(deadline);
    const LiveResponse answer = co_await answerOf(reply, limit);
    co_return decodedOrNull(answer);
}

// Files an answer in the response cache under `key` on the cache's writer thread, so the
// answer reaches the screen without waiting for the disk; an offline read of the same key
// waits for the write. The console line comes when the write is done. Never fails.
QFuture<void> storeResponse(const QString &key, const QString &endpoint, const QByteArray &body)
{
    FileCache &cache = FileCache::instance();
    // One continuation for both outcomes: a second one chained on it would be handed a null
    // context if the cache object goes away with the first still queued.
    return cache.putInBackground(key, body, ResponseCache::validity)
        .then(&cache, [endpoint](QFuture<void> written) {
            try {
                written.waitForFinished();
                Console::line(QStringLiteral("Response cached successfully for ") + endpoint);
            } catch (const std::exception &error) {
                Console::line(QStringLiteral("Error caching response: ") + messageOf(error));
            }
        });
}

enum class CacheUse { Offline, AfterNetworkError };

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
    return postForm(m_baseUrl + QStringLiteral("/sign-in"), jsonHeaders(), std::move(fields), m_deadline);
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
    QMap<QString, QString> headers = co_await authHeaders();
    co_return co_await postForm(url, std::move(headers), std::move(fields), deadline);
}

QCoro::Task<QVariant> RestClient::authGet(QString endpoint) const
{
    // A copy in the coroutine: a caller that does not await may drop the client.
    const RestClient self = *this;
    // The answer belongs to the account signed in now; taken before the first suspension.
    const QString account = ResponseCache::currentAccount();
    const QMap<QString, QString> headers = co_await authHeaders();
    if (!co_await self.checkInternetConnection())
        co_return co_await cachedValue(self, endpoint, CacheUse::Offline);

    std::optional<LiveResponse> answer;
    try {
        answer = co_await self.sendLiveRequest(endpoint, headers);
    } catch (const std::exception &error) {
        Console::line(QStringLiteral("Network request error: ") + messageOf(error));
    }
    if (!answer)
        co_return co_await cachedValue(self, endpoint, CacheUse::AfterNetworkError);
    if (answer->status != 200) {
        Console::line(QStringLiteral("HTTP %1: %2").arg(answer->status).arg(answer->reasonPhrase));
        co_return QVariant();
    }
    CachedAnswerAge::instance()->liveAnswerArrived();
    if (!JsonText::looksLikeJson(answer->body)) {
        Console::line(QStringLiteral("Response is not valid JSON (likely HTML error page)"));
        co_return QVariant();
    }
    QVariant value;
    QString error;
    if (!JsonText::decode(answer->body, value, error)) {
        Console::line(QStringLiteral("JSON decode error: ") + error);
        co_return QVariant();
    }
    // Stored only now that it has been found to be a JSON object or list, as every answer of
    // the API is: a captive portal's page, a cut-off body or a bare `true` must not push out
    // the last good answer that an offline read gives. An answer that outlived a sign-out or
    // a change of account is not filed under anyone.
    const bool apiShaped
        = value.typeId() == QMetaType::QVariantMap || value.typeId() == QMetaType::QVariantList;
    if (!apiShaped)
        Console::line(QStringLiteral("Response not cached for ") + endpoint
            + QStringLiteral(": neither an object nor a list"));
    else if (ResponseCache::currentAccount() == account)
        storeResponse(ResponseCache::keyFor(self.baseUrl(), endpoint, account), endpoint, answer->body);
    else
        Console::line(QStringLiteral("Response not cached for ") + endpoint
            + QStringLiteral(": the signed-in account changed while it was on its way"));
    co_return value;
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
    if (!mayBeOnline(types))
        co_return false;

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
    co_return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

std::chrono::milliseconds RestClient::probeTimeout()
{
    return probeLimit;
}

void RestClient::setProbeTimeout(std::chrono::milliseconds timeout)
{
    probeLimit = timeout;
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
    QString path;
    try {
        const QString key = ResponseCache::keyFor(m_baseUrl, endpoint);
        path = co_await FileCache::instance().getOrFetch(key);
    } catch (const std::exception &error) {
        Console::line(QStringLiteral("Error reading cached data: ") + messageOf(error));
        co_return std::nullopt;
    }
    QFile file(path);
    if (!file.exists())
        co_return std::nullopt;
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
