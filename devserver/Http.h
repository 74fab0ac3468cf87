#pragma once

#include <QJsonValue>
#include <QString>
#include <httplib.h>
#include <optional>

// Every answer of the school API is the envelope {"status", "data", "message"}.
void replySuccess(httplib::Response &res, const QJsonValue &data, const QString &message = {});
// A refusal: "status" is "error" and both "data" and "message" carry the reason, since
// some screens print the one and some the other. HTTP 200 unless the caller says.
void replyError(httplib::Response &res, const QString &reason, int httpStatus = 200);
void replyJson(httplib::Response &res, const QJsonValue &body, int httpStatus = 200);

// A text field of a multipart form body (or, for simple clients, a URL-encoded one).
QString formField(const httplib::Request &req, const char *name);

// The numeric id captured by the route's pattern, e.g. "/student/tutorials/(\d+)".
qint64 pathId(const httplib::Request &req);

// The API's path prefix: the client's baseUrl ends with it.
inline constexpr const char *kApi = "/crm/api";
inline std::string api(const char *path)
{
    return std::string(kApi) + path;
}
