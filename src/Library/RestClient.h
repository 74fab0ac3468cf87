#pragma once
#include "FormFields.h"

#include <QByteArray>
#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QVariant>

#include <chrono>
#include <optional>
#include <stdexcept>

// A transport failure or an undecodable answer, raised by guestPost, guestGet and authPost.
class RestError : public std::runtime_error {
public:
    // Whether the request may have reached the school: nothing was sent only when no
    // connection could be made (refused, no such host, no TLS session).
    enum class Sent { No, Maybe };

    explicit RestError(const QString &message, Sent sent = Sent::Maybe)
        : std::runtime_error(message.toStdString()), m_sent(sent)
    {
    }
    QString message() const { return QString::fromStdString(what()); }
    // The request went out (or may have) and no readable answer came back: the school may
    // or may not have acted on it.
    bool outcomeUnknown() const { return m_sent == Sent::Maybe; }

private:
    Sent m_sent;
};

// The credentials a successful sign-in leaves behind; each absent value is nullopt.
struct StoredUser {
    std::optional<QString> email;
    std::optional<QString> token;
    std::optional<QString> role;
    std::optional<QString> userId;
};

// A live GET's answer as sendLiveRequest gives it.
struct LiveResponse {
    int status = 0;
    QString reasonPhrase;
    QByteArray body;
};

// The only way the app calls the school's REST API. A light value holding the base URL:
// make one per call. Lasting state lives in the credential store and the file cache.
//
// JSON results are QVariant values from QJsonDocument::toVariant(); an invalid QVariant
// means null (no result).
class RestClient {
public:
    explicit RestClient(const QString &baseUrl);
    // A client for the configured base URL (settings.ini).
    RestClient();

    QString baseUrl() const { return m_baseUrl; }
    // The same client, whose requests fail like a transport error when their answer is not
    // complete within `deadline` (by default only the inactivity limit applies).
    RestClient withDeadline(std::chrono::milliseconds deadline) const;

    // POST baseUrl + "/sign-in" as a multipart form. Decoded JSON on 200, null otherwise;
    // throws RestError on a transport failure or invalid JSON.
    QCoro::Task<QVariant> guestPost(FormFields fields) const;
    // GET baseUrl + "/get-grade", no token. Same result rules as guestPost.
    QCoro::Task<QVariant> guestGet() const;
    // POST baseUrl + endpoint with the stored bearer token. Same result rules as guestPost.
    QCoro::Task<QVariant> authPost(QString endpoint, FormFields fields) const;
    // GET baseUrl + endpoint with the stored bearer token; probes connectivity first and
    // answers from the response cache when offline, on a transport failure, when a 200
    // answer is no JSON object or list, or when no response headers came within
    // firstByteTimeout (the request then goes on, and its answer is stored and kept for the
    // next read: see Reconnection). Never throws.
    QCoro::Task<QVariant> authGet(QString endpoint) const;

    // GET baseUrl + endpoint with the stored bearer token, straight from the server (no
    // probe, no response cache), for a caller that must know what the school holds now.
    // Same result rules as guestPost.
    QCoro::Task<QVariant> authGetLive(QString endpoint) const;

    // Connectivity probe: false only when the platform reports no usable connection type
    // or the probe page answers other than 200. With no probe page set, the platform's report
    // alone decides.
    QCoro::Task<bool> checkInternetConnection() const;
    // How long the probe page may take before the request is tried anyway. Tests shorten it
    // so that none has to wait the default out.
    static constexpr std::chrono::milliseconds defaultProbeTimeout { 5000 };
    static std::chrono::milliseconds probeTimeout();
    static void setProbeTimeout(std::chrono::milliseconds timeout);
    // How long authGet waits, after its request went out, for the response headers before
    // it answers from a stored copy (when there is one; the request goes on). Tests shorten it.
    static constexpr std::chrono::milliseconds defaultFirstByteTimeout { 5000 };
    static std::chrono::milliseconds firstByteTimeout();
    static void setFirstByteTimeout(std::chrono::milliseconds timeout);
    // GET baseUrl + endpoint with these headers; throws RestError on a transport failure.
    QCoro::Task<LiveResponse> sendLiveRequest(QString endpoint, QMap<QString, QString> headers) const;
    // Response cache of authenticated reads; neither ever throws. getCachedResponse gives
    // the body of a valid entry and never fetches.
    QCoro::Task<void> cacheResponse(QString endpoint, QByteArray body) const;
    QCoro::Task<std::optional<QString>> getCachedResponse(QString endpoint) const;

    // Credential store.
    static QCoro::Task<std::optional<QString>> getCurrentToken();
    static QCoro::Task<std::optional<QString>> getRole();
    static QCoro::Task<StoredUser> getCurrentUser();
    static QCoro::Task<void> storeUser(QString email, QString userId, QString token, QString role);
    static QCoro::Task<bool> logout();

    // User notices: a console line ("ERROR: " / "SUCCESS: " + message) and a toast.
    static void error(const QString &message);
    static void success(const QString &message);

private:
    QString m_baseUrl;
    std::chrono::milliseconds m_deadline { 0 };
};
