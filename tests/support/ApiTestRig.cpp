#include "ApiTestRig.h"

#include "Library/FileCache.h"
#include "TestHome.h"

#include <QCoreApplication>

ApiTestRig::ApiTestRig()
{
    server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html><body>up</body></html>"));
    TestHome::writeSettings(baseUrl(), server.url(QStringLiteral("/probe")));
    // Answers an earlier test left being filed are done now, console lines and all, rather
    // than in the middle of this test.
    FileCache::instance().waitForWrites();
    QCoreApplication::sendPostedEvents();
    console.clear();
}
