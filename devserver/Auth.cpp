/*
 * Guards the dev server's routes with bearer tokens: authed wraps a handler so that the token from
 * the Authorization header is hashed and looked up in tokens joined to users, answering 401 or 403
 * before the handler runs. issueToken stores the hash of a fresh token, so a later lookup of that
 * token finds its user.
 */
#include "Auth.h"

#include "Dates.h"
#include "Http.h"
#include "Secrets.h"

namespace {

QString bearerToken(const httplib::Request &req)
{
    const std::string header = req.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // A header of just "Bearer ", or with another scheme, gives an empty token, which skips the
    // query and answers 401.
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0)
        return {};
    return QString::fromStdString(header.substr(prefix.size())).trimmed();
}

} // namespace

httplib::Server::Handler authed(Context &ctx, const char *role, AuthedHandler handler)
{
    // The context is captured by reference, so it must outlive the server.
    return [&ctx, role, handler = std::move(handler)](const httplib::Request &req, httplib::Response &res) {
        const QString token = bearerToken(req);
        const QJsonObject row = token.isEmpty()
            ? QJsonObject()
            : ctx.db.queryOne("SELECT u.id, u.role FROM tokens t JOIN users u ON u.id = t.user_id "
                              "WHERE t.token_hash = ?",
                { tokenHash(token) });
        if (row.isEmpty()) {
            replyError(res, QStringLiteral("Unauthenticated."), 401);
            return;
        }
        const User user { row.value("id").toInteger(), row.value("role").toString() };
        if (user.role != QLatin1String(role)) {
            replyError(
                res, QStringLiteral("This request is not available to a %1 account.").arg(user.role), 403);
            return;
        }
        handler(req, res, user);
    };
}

QString issueToken(Context &ctx, qint64 userId)
{
    const QString token = newToken();
    // Only the hash is stored; the plain token exists only in the return value.
    ctx.db.exec("INSERT INTO tokens (token_hash, user_id, issued_at) VALUES (?, ?, ?)",
        { tokenHash(token), userId, nowText() });
    return token;
}
