// Generated media and uploaded photos are plain files served by the library's mount
// points, which answer Range requests with 206 so that players can seek.
#include "Http.h"
#include "Routes.h"
#include "Secrets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>

#include <chrono>
#include <memory>
#include <thread>

namespace {

// Downloads may be kept a day; the client's offline copies take their validity from this.
constexpr const char *kCacheControl = "public, max-age=86400";
// The throttled route sends this much every 125 ms: about 512 KB/s.
constexpr qint64 kThrottlePiece = 64 * 1024;

// The tutor's photos: only pictures are taken, recognised by their first bytes.
QString imageExtension(const std::string &content)
{
    if (content.rfind("\x89PNG", 0) == 0)
        return QStringLiteral("png");
    if (content.rfind("\xFF\xD8\xFF", 0) == 0)
        return QStringLiteral("jpg");
    if (content.rfind("GIF8", 0) == 0)
        return QStringLiteral("gif");
    if (content.size() > 12 && content.compare(0, 4, "RIFF") == 0 && content.compare(8, 4, "WEBP") == 0)
        return QStringLiteral("webp");
    return {};
}

void uploadImage(Context &ctx, const httplib::Request &req, httplib::Response &res)
{
    if (!req.has_file("image")) {
        replyJson(res, QJsonObject { { "message", "The file part \"image\" is missing." } }, 400);
        return;
    }
    const std::string &content = req.get_file_value("image").content;
    const QString extension = imageExtension(content);
    if (extension.isEmpty()) {
        replyJson(
            res, QJsonObject { { "message", "Only PNG, JPEG, GIF and WebP pictures are accepted." } }, 415);
        return;
    }
    const QString name = randomName() + u'.' + extension;
    QFile file(ctx.uploadsDir() + u'/' + name);
    if (!file.open(QIODevice::WriteOnly)
        || file.write(content.data(), qint64(content.size())) != qint64(content.size())) {
        replyJson(res, QJsonObject { { "message", "The picture could not be stored." } }, 500);
        return;
    }
    replyJson(res, QJsonObject { { "url", ctx.uploadsUrl() + name } });
}

// The media files again under "/throttled/", sent at about 512 KB/s, so that the save
// of a long video shows its progress. Range requests are answered with 206 by the
// library, so players seek and interrupted saves resume here too.
void serveThrottled(Context &ctx, const httplib::Request &req, httplib::Response &res)
{
    const QString relative = QString::fromStdString(req.matches[1].str());
    const QString path = QDir::cleanPath(ctx.mediaDir() + u'/' + relative);
    if (relative.contains(QStringLiteral("..")) || !path.startsWith(ctx.mediaDir() + u'/')
        || !QFileInfo(path).isFile()) {
        res.status = 404;
        res.set_content("Not Found", "text/plain");
        return;
    }
    auto file = std::make_shared<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        res.status = 500;
        return;
    }
    res.set_header("Cache-Control", kCacheControl);
    res.set_header("Accept-Ranges", "bytes");
    const char *type = path.endsWith(QStringLiteral(".mp4")) ? "video/mp4" : "application/octet-stream";
    res.set_content_provider(
        size_t(file->size()), type, [file](size_t offset, size_t length, httplib::DataSink &sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(125));
            if (!file->seek(qint64(offset)))
                return false;
            const QByteArray bytes = file->read(std::min<qint64>(kThrottlePiece, qint64(length)));
            return !bytes.isEmpty() && sink.write(bytes.constData(), size_t(bytes.size()));
        });
}

} // namespace

void registerMediaRoutes(httplib::Server &server, Context &ctx)
{
    QDir().mkpath(ctx.mediaDir());
    QDir().mkpath(ctx.uploadsDir());
    server.set_mount_point("/media", ctx.mediaDir().toStdString());
    server.set_mount_point("/uploads", ctx.uploadsDir().toStdString());
    const std::pair<const char *, const char *> types[] = { { "mp4", "video/mp4" }, { "mp3", "audio/mpeg" },
        { "pdf", "application/pdf" }, { "jpg", "image/jpeg" }, { "png", "image/png" }, { "gif", "image/gif" },
        { "webp", "image/webp" } };
    for (const auto &[extension, type] : types)
        server.set_file_extension_and_mimetype_mapping(extension, type);
    server.set_file_request_handler([](const httplib::Request &, httplib::Response &res) {
        res.set_header("Cache-Control", kCacheControl);
    });

    server.Get("/throttled/(.+)",
        [&ctx](const httplib::Request &req, httplib::Response &res) { serveThrottled(ctx, req, res); });

    const auto upload
        = [&ctx](const httplib::Request &req, httplib::Response &res) { uploadImage(ctx, req, res); };
    // The tutor's setting may name either the short path or the school's upload path.
    server.Post("/upload", upload);
    server.Post(api("/upload_temp_image"), upload);
}
