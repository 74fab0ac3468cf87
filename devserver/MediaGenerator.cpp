/*
 * Creates, once at start-up, any media file that a lesson row names but that is missing under the
 * media folder. generateMissingMedia reads every lesson and hands each of its five file columns to
 * produce. produce skips absent, withdrawn or existing files and otherwise calls a maker on a
 * ".part" name, renaming only on success. The makers run ffmpeg or espeak-ng through run, or write
 * a PDF, and all of this blocks the caller.
 */
#include "MediaGenerator.h"

#include "PdfWriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <cstdio>

namespace {

// Length in seconds of the ordinary test videos; kLongVideoSeconds is the length of the ones named
// "-long.mp4".
constexpr int kVideoSeconds = 4;
constexpr int kLongVideoSeconds = 60;

// Runs a tool to completion; its output is kept only to explain a failure.
bool run(const QString &program, const QStringList &arguments)
{
    // findExecutable searches PATH, so a tool that is not installed is reported once for each file
    // and that file is skipped.
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty()) {
        std::fprintf(stderr, "media: %s is not installed, skipping\n", qPrintable(program));
        return false;
    }
    QProcess process;
    // stderr is merged into stdout so that the single readAll below shows the tool's error text.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(path, arguments);
    // A run longer than 60000 ms counts as a failure; destroying the QProcess then kills it.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        std::fprintf(
            stderr, "media: %s failed: %s\n", qPrintable(program), process.readAll().trimmed().constData());
        return false;
    }
    return true;
}

// Each lesson gets its own test picture and tone, so the videos are told apart.
QString testSource(qint64 lessonId)
{
    static const char *const sources[] = { "testsrc", "testsrc2", "smptebars", "rgbtestsrc", "smptehdbars" };
    // Lesson 7 gives 7 % 5 = 2, which is "smptebars"; the pictures repeat every five lessons.
    return QString::fromLatin1(sources[lessonId % 5]);
}

bool makeVideo(const QString &out, qint64 lessonId, bool isLong)
{
    // The long one is big enough that saving it offline takes a while on the throttled route.
    const QString seconds = QString::number(isLong ? kLongVideoSeconds : kVideoSeconds);
    // Test pictures compress to almost nothing; a fixed rate gives the long one its size
    // (about 11 MB, some 20 s on the throttled route).
    const QStringList rate = isLong ? QStringList { "-b:v", "1500k", "-minrate", "1500k", "-maxrate", "1500k",
        "-bufsize", "3000k", "-x264-params", "nal-hrd=cbr" }
                                    : QStringList {};
    // The tone frequency steps with the lesson: lesson 3 gives 330 + 55 × 3 = 495 Hz. -g 25 puts a
    // keyframe each second at 25 fps, and +faststart puts the index first so playback can begin
    // mid-download. -f mp4 is spelled out because the ".part" name has no usable extension.
    return run(QStringLiteral("ffmpeg"),
        QStringList { "-v", "error", "-y", "-f", "lavfi", "-i",
            testSource(lessonId)
                + (isLong ? "=size=960x540:rate=25:duration=" : "=size=480x270:rate=25:duration=") + seconds,
            "-f", "lavfi", "-i",
            "sine=frequency=" + QString::number(330 + 55 * (lessonId % 7)) + ":duration=" + seconds, "-c:v",
            "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "25", "-c:a", "aac", "-b:a",
            "64k", "-shortest", "-movflags", "+faststart" }
            + rate + QStringList { "-f", "mp4", out });
}

bool makeCover(const QString &out, qint64 lessonId)
{
    // A single frame of the lesson's test picture becomes the JPEG cover; image2 is named for the
    // same ".part" reason.
    return run(QStringLiteral("ffmpeg"),
        { "-v", "error", "-y", "-f", "lavfi", "-i", testSource(lessonId) + "=size=320x180", "-frames:v", "1",
            "-c:v", "mjpeg", "-f", "image2", out });
}

bool makeEpisode(const QString &out, const QString &script)
{
    const QString wav = out + QStringLiteral(".wav");
    // Speech is synthesised at 160 words per minute; the && means ffmpeg runs only when espeak-ng
    // succeeded.
    const bool ok = run(QStringLiteral("espeak-ng"), { "-v", "en-us", "-s", "160", "-w", wav, script })
        && run(QStringLiteral("ffmpeg"),
            { "-v", "error", "-y", "-i", wav, "-c:a", "libmp3lame", "-b:a", "64k", "-f", "mp3", out });
    // The intermediate wav is removed whether or not encoding worked.
    QFile::remove(wav);
    return ok;
}

// guide chooses the resource-guide text; otherwise it returns the video-aid sheet, whose empty
// line separates the header from the note.
QStringList documentLines(const QJsonObject &lesson, bool guide)
{
    const QString subject = lesson.value("subject_name").toString();
    const QString title = lesson.value("title").toString();
    if (guide)
        return { QStringLiteral("Subject: %1").arg(subject),
            QStringLiteral("Before the exam on \"%1\":").arg(title),
            QStringLiteral("1. Watch the tutorial once without pausing."),
            QStringLiteral("2. Watch it again and write down every rule it uses."),
            QStringLiteral("3. Try the worked examples on paper before checking them."),
            QStringLiteral("4. Take the Lower Order exam first, then the Higher Order one.") };
    return { QStringLiteral("Subject: %1").arg(subject), QStringLiteral("Tutorial: %1").arg(title),
        lesson.value("sub_title").toString(), QString(),
        QStringLiteral("This sheet goes with the video. Keep it open while you watch,"),
        QStringLiteral("and note the key ideas in your own words.") };
}

// Makes one file through a temporary name, so that only complete files are served.
void produce(
    const QString &mediaDir, const QJsonValue &relative, const std::function<bool(const QString &)> &make)
{
    // A withdrawn document stays missing on purpose: its URL answers 404.
    if (!relative.isString() || relative.toString().contains(QStringLiteral("-withdrawn")))
        return;
    // The stored relative path may contain folders; mkpath below creates them.
    const QString target = mediaDir + u'/' + relative.toString();
    // An existing file is never remade, so changing a generated file means deleting it first.
    if (QFileInfo::exists(target))
        return;
    QDir().mkpath(QFileInfo(target).path());
    const QString part = target + QStringLiteral(".part");
    // A maker that fails or is interrupted never leaves a file under the real name, so the next
    // start tries again.
    if (make(part))
        QFile::rename(part, target);
    else
        QFile::remove(part);
}

} // namespace

void generateMissingMedia(Context &ctx)
{
    QElapsedTimer timer;
    timer.start();
    const QString dir = ctx.mediaDir();
    const QJsonArray lessons = ctx.db.query(
        "SELECT l.id, l.title, l.sub_title, l.video, l.audio, l.script, l.cover, l.document, "
        "l.resource_guide,"
        " s.name AS subject_name FROM lessons l JOIN subjects s ON s.id = l.subject_id ORDER BY l.id");
    for (const QJsonValue &value : lessons) {
        const QJsonObject lesson = value.toObject();
        const qint64 id = lesson.value("id").toInteger();
        const QString title = lesson.value("title").toString();
        // This is the same suffix test lessonRecords uses to serve these videos from the throttled
        // route.
        const bool isLong = lesson.value("video").toString().endsWith(QStringLiteral("-long.mp4"));
        produce(dir, lesson.value("video"),
            [id, isLong](const QString &out) { return makeVideo(out, id, isLong); });
        produce(dir, lesson.value("cover"), [id](const QString &out) { return makeCover(out, id); });
        // Capturing lesson by reference holds because produce calls the maker before returning.
        produce(dir, lesson.value("audio"),
            [&lesson](const QString &out) { return makeEpisode(out, lesson.value("script").toString()); });
        produce(dir, lesson.value("document"), [&](const QString &out) {
            return writeSimplePdf(out, title + QStringLiteral(": Video Aid"), documentLines(lesson, false));
        });
        produce(dir, lesson.value("resource_guide"), [&](const QString &out) {
            return writeSimplePdf(
                out, title + QStringLiteral(": Resource Guide"), documentLines(lesson, true));
        });
    }
    std::fprintf(stderr, "media: ready in %.1f s\n", double(timer.elapsed()) / 1000.0);
}
