#pragma once
#include "ApiTestRig.h"
#include "TestVideo.h"

#include "Library/FileCache.h"

#include <QFile>

// A test video of `seconds` stored in the file cache under the rig's "/media/lesson.mp4", so
// the player plays the stored copy, with the activity log answering. The video's address, or
// an empty string with the reason in `error`.
inline QString cacheTestLesson(ApiTestRig &rig, const QString &folder, QString *error, int seconds = 4)
{
    const QString file = makeTestVideo(folder, error, seconds);
    QFile video(file);
    if (file.isEmpty() || !video.open(QIODevice::ReadOnly)) {
        if (error->isEmpty())
            *error = video.errorString();
        return {};
    }
    rig.respond(QStringLiteral("/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
    const QString url = rig.server.url(QStringLiteral("/media/lesson.mp4"));
    FileCache::instance().put(url, video.readAll(), std::chrono::hours(1));
    return url;
}
