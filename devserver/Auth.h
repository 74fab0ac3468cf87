#pragma once

#include "Context.h"

#include <functional>
#include <httplib.h>

struct User {
    qint64 id = 0;
    QString role;
};

using AuthedHandler = std::function<void(const httplib::Request &, httplib::Response &, const User &)>;

// Wraps a handler so that it runs only for a request whose "Authorization: Bearer"
// token was issued at sign-in to a user of the given role. A missing or unknown token
// answers 401, a user of another role 403, both with the error envelope.
httplib::Server::Handler authed(Context &ctx, const char *role, AuthedHandler handler);

// Issues and stores a new bearer token for the user; the caller hands it out once.
QString issueToken(Context &ctx, qint64 userId);
