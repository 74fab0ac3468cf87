// The connectivity probe the client fetches before each read, and loopback-only
// switches that make the probe or the database fail, so the client's offline and
// error paths can be shown.
#include "Http.h"
#include "Routes.h"

#include <QJsonObject>

void registerProbeRoutes(httplib::Server &server, Context &ctx)
{
    // When the offline flag is set the probe answers 503 with an HTML body; otherwise it answers
    // 200 with a short page.
    server.Get("/probe", [&ctx](const httplib::Request &, httplib::Response &res) {
        if (ctx.offline) {
            res.status = 503;
            res.set_content("<!doctype html><title>Offline</title><p>The demo server is playing offline.</p>",
                "text/html");
            return;
        }
        res.set_content("<!doctype html><title>Kestrune</title><p>Online.</p>", "text/html");
    });
    server.Post("/admin/offline", [&ctx](const httplib::Request &req, httplib::Response &res) {
        // The caller's address is compared as text with the two loopback forms before the
        // parameter is read, so a remote caller gets 403 even with a bad parameter.
        if (req.remote_addr != "127.0.0.1" && req.remote_addr != "::1") {
            replyJson(res, QJsonObject { { "message", "Only local callers may switch the probe." } }, 403);
            return;
        }
        const std::string on = req.get_param_value("on");
        // Only the exact strings "0" and "1" pass; a missing parameter reads as empty and gets
        // 400.
        if (on != "0" && on != "1") {
            replyJson(res, QJsonObject { { "message", "Use ?on=1 or ?on=0." } }, 400);
            return;
        }
        ctx.offline = on == "1";
        replyJson(res, QJsonObject { { "offline", bool(ctx.offline) } });
    });
    server.Post("/admin/database-fault", [&ctx](const httplib::Request &req, httplib::Response &res) {
        if (req.remote_addr != "127.0.0.1" && req.remote_addr != "::1") {
            replyJson(res, QJsonObject { { "message", "Only local callers may switch the database." } }, 403);
            return;
        }
        const std::string on = req.get_param_value("on");
        if (on != "0" && on != "writes" && on != "all") {
            replyJson(res, QJsonObject { { "message", "Use ?on=writes, ?on=all or ?on=0." } }, 400);
            return;
        }
        // By now on is one of three strings, so the last branch means "0" and sets Fault::None.
        ctx.db.setFault(on == "all" ? Database::Fault::All
                : on == "writes"    ? Database::Fault::Writes
                                    : Database::Fault::None);
        replyJson(res, QJsonObject { { "fault", QString::fromStdString(on) } });
    });
}
