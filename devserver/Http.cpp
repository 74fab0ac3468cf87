/*
 * Builds the JSON envelope answers and reads request fields and captured path ids for the route
 * handlers.
 */
#include "Http.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

void replyJson(httplib::Response &res, const QJsonValue &body, int httpStatus)
{
    // A value that is not an array is written through toObject, so a bare scalar body is sent as
    // {}.
    const QByteArray text = body.isArray() ? QJsonDocument(body.toArray()).toJson(QJsonDocument::Compact)
                                           : QJsonDocument(body.toObject()).toJson(QJsonDocument::Compact);
    res.status = httpStatus;
    res.set_content(text.constData(), size_t(text.size()), "application/json");
}

void replySuccess(httplib::Response &res, const QJsonValue &data, const QString &message)
{
    replyJson(res, QJsonObject { { "status", "success" }, { "data", data }, { "message", message } });
}

void replyError(httplib::Response &res, const QString &reason, int httpStatus)
{
    replyJson(
        res, QJsonObject { { "status", "error" }, { "data", reason }, { "message", reason } }, httpStatus);
}

QString formField(const httplib::Request &req, const char *name)
{
    // A multipart field sent as a file part is read from its content, so either form of upload
    // gives the same text.
    if (req.has_file(name))
        return QString::fromStdString(req.get_file_value(name).content);
    return QString::fromStdString(req.get_param_value(name));
}

qint64 pathId(const httplib::Request &req)
{
    // matches[0] is the whole path and matches[1] the first capture; a route with no capture gives
    // 0.
    return req.matches.size() > 1 ? QString::fromStdString(req.matches[1].str()).toLongLong() : 0;
}
