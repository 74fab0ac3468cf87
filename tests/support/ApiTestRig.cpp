#include "ApiTestRig.h"

#include "TestHome.h"

ApiTestRig::ApiTestRig()
{
    server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html><body>up</body></html>"));
    TestHome::writeSettings(baseUrl(), server.url(QStringLiteral("/probe")));
    console.clear();
}
