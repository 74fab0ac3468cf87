#pragma once
#include <QProcess>
#include <QString>

// A short real video for the player's tests: four seconds (or `seconds`) of a test picture
// at 160x90, a key frame every five frames so that seeks land close. Its path, or an empty
// string (with ffmpeg's complaint in `error`) when it could not be made.
inline QString makeTestVideo(const QString &folder, QString *error, int seconds = 4)
{
    const QString path = folder + QStringLiteral("/lesson.mp4");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { "-v", "error", "-y", "-f", "lavfi", "-i",
            QStringLiteral("testsrc=size=160x90:rate=10:duration=%1").arg(seconds), "-c:v", "libx264",
            "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-g", "5", "-f", "mp4", path });
    if (ffmpeg.waitForFinished(60000) && ffmpeg.exitStatus() == QProcess::NormalExit
        && ffmpeg.exitCode() == 0)
        return path;
    *error = QString::fromLocal8Bit(ffmpeg.readAllStandardError()) + ffmpeg.errorString();
    return {};
}
