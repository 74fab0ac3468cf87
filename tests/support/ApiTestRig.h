#pragma once
#include "ConsoleCapture.h"
#include "FakeConnectivity.h"
#include "TestHttpServer.h"

#include "Library/RestClient.h"

// What a test of the service layer stands on: a school server on loopback whose API lives
// under "/crm/api" and whose probe page "/probe" answers 200, the settings pointing at
// both, an ethernet connection and the console captured. Make one per test function, so
// that each test has its own port and therefore its own cache keys.
struct ApiTestRig {
    ApiTestRig();

    // The server path of an API endpoint.
    static QString path(const QString &endpoint) { return QStringLiteral("/crm/api") + endpoint; }
    QString baseUrl() const { return server.url(QStringLiteral("/crm/api")); }
    RestClient client() const { return RestClient(baseUrl()); }
    void respond(const QString &endpoint, const ScriptedResponse &response)
    {
        server.respond(path(endpoint), response);
    }
    QList<RecordedRequest> requestsTo(const QString &endpoint) const
    {
        return server.requestsTo(path(endpoint));
    }

    TestHttpServer server;
    FakeConnectivity connectivity;
    ConsoleCapture console;
};
