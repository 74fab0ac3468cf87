// The two requests a client makes before it holds a token: sign-in and the grade list.
#include "Auth.h"
#include "Http.h"
#include "Routes.h"
#include "Secrets.h"

namespace {

void signIn(Context &ctx, const httplib::Request &req, httplib::Response &res)
{
    // The field is called "email" but students may sign in with their login id too.
    const QString login = formField(req, "email").trimmed();
    const QString password = formField(req, "password");
    const QJsonObject user
        = ctx.db.queryOne("SELECT id, role, login_id, email, password_hash, first_name, last_name FROM users "
                          "WHERE lower(email) = lower(?1) OR login_id = ?1",
            { login });
    if (user.isEmpty() || !passwordMatches(password, user.value("password_hash").toString())) {
        replyError(res, QStringLiteral("Invalid username password"));
        return;
    }
    const qint64 id = user.value("id").toInteger();
    const QJsonValue email = user.value("email").isString() ? user.value("email") : user.value("login_id");
    replySuccess(res,
        QJsonObject { { "role", user.value("role") }, { "api_token", issueToken(ctx, id) },
            { "email", email }, { "user_id", id }, { "first_name", user.value("first_name") },
            { "last_name", user.value("last_name") } },
        QStringLiteral("Signed in successfully"));
}

} // namespace

void registerGuestRoutes(httplib::Server &server, Context &ctx)
{
    server.Post(api("/sign-in"),
        [&ctx](const httplib::Request &req, httplib::Response &res) { signIn(ctx, req, res); });
    server.Get(api("/get-grade"), [&ctx](const httplib::Request &, httplib::Response &res) {
        replySuccess(res, ctx.db.query("SELECT id, name FROM grades ORDER BY id"));
    });
}
