// kestrune-devserver: the demo school server. See README.md for the accounts and
// the endpoints.
#include "Context.h"
#include "Http.h"
#include "MediaGenerator.h"
#include "Options.h"
#include "Routes.h"
#include "Schema.h"
#include "Seeder.h"

#include <QCoreApplication>
#include <QDir>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <sys/socket.h>
#include <thread>

namespace {

// One line per request: method, path (never the query or headers, which may hold
// secrets) and status.
void logRequest(const httplib::Request &req, const httplib::Response &res)
{
    std::printf("%s %s %d\n", req.method.c_str(), req.path.c_str(), res.status);
    std::fflush(stdout);
}

// Unknown API paths still answer with the envelope, so the client reads a reason.
void explainErrors(const httplib::Request &req, httplib::Response &res)
{
    if (res.body.empty() && req.path.rfind(kApi, 0) == 0)
        replyError(res, QStringLiteral("Not found: %1").arg(QString::fromStdString(req.path)), res.status);
}

// SIGTERM and SIGINT are blocked in every thread and taken by one waiting thread,
// which stops the server from outside any signal handler.
sigset_t blockStopSignals()
{
    sigset_t stopSet;
    sigemptyset(&stopSet);
    sigaddset(&stopSet, SIGTERM);
    sigaddset(&stopSet, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSet, nullptr);
    return stopSet;
}

bool prepareData(Context &ctx, const Options &options)
{
    QString error;
    if (!QDir().mkpath(options.dataDir)) {
        std::fprintf(stderr, "cannot create the data folder %s\n", qPrintable(options.dataDir));
        return false;
    }
    ctx.dataDir = options.dataDir;
    try {
        if (!ctx.db.open(options.dataDir + QStringLiteral("/school.sqlite"), &error) || !createSchema(ctx.db)
            || !seedIfEmpty(ctx, options.seedFile, &error)) {
            std::fprintf(stderr, "database: %s\n", qPrintable(error));
            return false;
        }
        generateMissingMedia(ctx);
    } catch (const DatabaseError &failure) {
        std::fprintf(stderr, "database: %s\n", failure.what());
        return false;
    }
    return true;
}

// A handler that throws (a failed statement, mostly) answers 500 with the error
// envelope, never a success nor an empty list. The cause is on stderr already.
void answerFailure(const httplib::Request &, httplib::Response &res, std::exception_ptr failure)
{
    QString reason = QStringLiteral("The server could not complete the request.");
    try {
        std::rethrow_exception(failure);
    } catch (const DatabaseError &) {
        reason = QStringLiteral("The school's records could not be read or stored. Please try again later.");
    } catch (...) {
    }
    replyError(res, reason, 500);
}

} // namespace

int main(int argc, char **argv)
{
    const sigset_t stopSignals = blockStopSignals();
    QCoreApplication app(argc, argv); // QProcess, used by the media generator, wants one
    const std::optional<Options> options = parseOptions(argc, argv);
    if (!options)
        return 2;

    Context ctx;
    if (!prepareData(ctx, *options))
        return 1;

    httplib::Server server;
    registerGuestRoutes(server, ctx);
    registerStudentRoutes(server, ctx);
    registerExamRoutes(server, ctx);
    registerParentRoutes(server, ctx);
    registerMediaRoutes(server, ctx);
    registerChatRoutes(server, ctx);
    registerProbeRoutes(server, ctx);
    server.set_logger(logRequest);
    server.set_error_handler(explainErrors);
    server.set_exception_handler(answerFailure);
    // The library's default shares the port with other listeners (SO_REUSEPORT); a
    // second server on a taken port must fail instead of splitting the requests.
    server.set_socket_options([](socket_t sock) {
        const int on = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    });

    // Loopback only: this server has demo passwords and no TLS.
    const char *host = "127.0.0.1";
    const int port = options->port == 0 ? server.bind_to_any_port(host)
                                        : (server.bind_to_port(host, options->port) ? options->port : -1);
    if (port <= 0) {
        std::fprintf(stderr, "cannot listen on %s:%d\n", host, options->port);
        return 1;
    }
    ctx.origin = QStringLiteral("http://%1:%2").arg(QString::fromLatin1(host)).arg(port);

    std::thread([&server, stopSignals] {
        int received = 0;
        sigwait(&stopSignals, &received);
        server.stop();
    }).detach();

    std::printf("LISTENING %d\n", port);
    std::fflush(stdout);
    return server.listen_after_bind() ? 0 : 1;
}
