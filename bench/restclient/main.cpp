// What an authenticated read costs over a plain GET, both on loopback against the same
// in-process server: the full authGet (token read, connectivity query, probe GET, live
// GET, cache write, JSON decode), its live path alone (no probe), the GET through the
// client alone, the cache write alone, and a bare QNetworkAccessManager GET as the
// baseline. Prints median times per request and ratios; the goal is authGet with probe
// within 2x its floor, a bare probe GET followed by a bare GET of the endpoint.
#include "AwaitTask.h"
#include "FakeConnectivity.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include "Library/JsonText.h"
#include "Library/NetworkAccess.h"
#include "Library/RestClient.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int warmUp = 20;
constexpr int rounds = 5;
constexpr int perRound = 200;

QByteArray subjectList()
{
    QByteArray body = R"({"status":"success","data":[)";
    for (int i = 0; i < 20; ++i)
        body += QByteArray(i ? "," : "") + R"({"id":)" + QByteArray::number(i)
            + R"(,"title":"Subject","subtitle":"Twelve tutorials","progress":0.25})";
    return body + "]}";
}

QCoro::Task<void> bareGet(QUrl url)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply *reply = NetworkAccess::manager().get(request);
    co_await reply;
    reply->readAll();
    reply->deleteLater();
}

QCoro::Task<void> probeThenGet(QUrl probe, QUrl url)
{
    co_await bareGet(probe);
    co_await bareGet(url);
}

QCoro::Task<void> liveRequest(RestClient client, QString endpoint)
{
    QMap<QString, QString> headers;
    headers.insert(QStringLiteral("Accept"), QStringLiteral("application/json"));
    co_await client.sendLiveRequest(endpoint, headers);
}

QCoro::Task<void> livePath(RestClient client, QString endpoint)
{
    const std::optional<QString> token = co_await RestClient::getCurrentToken();
    QMap<QString, QString> headers;
    headers.insert(QStringLiteral("Accept"), QStringLiteral("application/json"));
    headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token.value_or(QString()));
    const LiveResponse answer = co_await client.sendLiveRequest(endpoint, headers);
    co_await client.cacheResponse(endpoint, answer.body);
    QVariant value;
    QString error;
    JsonText::decode(answer.body, value, error);
}

// Median microseconds per call over `rounds` rounds of `perRound` calls.
double medianMicros(const std::function<QCoro::Task<void>()> &call)
{
    for (int i = 0; i < warmUp; ++i)
        awaitTask(call());
    std::vector<double> perCall;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < perRound; ++i)
            awaitTask(call());
        perCall.push_back(double(clock.nsecsElapsed()) / 1000.0 / perRound);
    }
    std::sort(perCall.begin(), perCall.end());
    return perCall[perCall.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    // Private folders, so the run touches none of the user's settings, cache or token.
    QTemporaryDir home;
    for (const char *name : { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME" })
        qputenv(name, home.path().toUtf8());
    QCoreApplication app(argc, argv);

    TestHttpServer server;
    const QString endpoint = QStringLiteral("/student/subject-list");
    server.respond("/crm/api" + endpoint, ScriptedResponse::json(subjectList()));
    server.respond("/probe", ScriptedResponse::html("<html><body>up</body></html>"));
    TestHome::writeSettings(server.url("/crm/api"), server.url("/probe"));
    FakeConnectivity ethernet;
    awaitTask(RestClient::storeUser("bench@example.org", "1", "bench-token", "student"));
    const RestClient client;
    const QUrl url(server.url("/crm/api" + endpoint));

    // Console lines of the client ("Response cached successfully ...") would drown the
    // figures; they go to stdout, so the figures go to stderr.
    const double bare = medianMicros([&] { return bareGet(url); });
    const QUrl probe(server.url("/probe"));
    const double floor = medianMicros([&] { return probeThenGet(probe, url); });
    const double request = medianMicros([&] { return liveRequest(client, endpoint); });
    const QByteArray body = subjectList();
    const double store = medianMicros([&] { return client.cacheResponse(endpoint, body); });
    const double live = medianMicros([&] { return livePath(client, endpoint); });
    const double full = medianMicros([&] { return client.authGet(endpoint).then([](const QVariant &) {}); });

    std::fprintf(stderr, "bare QNetworkAccessManager GET   %8.1f us/request  1.00x\n", bare);
    std::fprintf(
        stderr, "sendLiveRequest alone            %8.1f us/request  %.2fx\n", request, request / bare);
    std::fprintf(stderr, "cacheResponse alone              %8.1f us/call     %.2fx\n", store, store / bare);
    std::fprintf(stderr, "authGet live path, no probe      %8.1f us/request  %.2fx\n", live, live / bare);
    std::fprintf(stderr, "authGet with probe               %8.1f us/request  %.2fx\n", full, full / bare);
    std::fprintf(stderr, "floor: bare probe GET + bare GET %8.1f us/request  %.2fx\n", floor, floor / bare);
    std::fprintf(stderr, "authGet with probe / floor       %.2fx (goal <= 2x)\n", full / floor);
    std::fprintf(stderr, "(%d rounds of %d requests, median round; body %lld bytes)\n", rounds, perRound,
        qlonglong(subjectList().size()));
    return 0;
}
