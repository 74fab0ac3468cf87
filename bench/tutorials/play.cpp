// Tap on a tutorial to its first video frame: the real subject screen (Subject.qml and
// SubjectState, against a school on loopback) against gst-launch-1.0's playbin of the same
// URL (goal: at most 1.3 times as long).
//
// Both are timed by this process with one clock, to the first decoded frame that reaches
// the video sink: for the app from the tap (SubjectState::handleVideoTap), with play
// pressed the moment the player is prepared (it does not play by itself), to the first
// frame its VideoOutput's QVideoSink receives; for gst-launch from its line "Setting
// pipeline to PAUSED" (printed just before the pipeline starts, after GStreamer has
// started up and the playbin is made) to the first buffer its video fakesink reports
// (-v prints the sink's last-message as each buffer arrives; g_print flushes every line).
// Audio goes to a fakesink for gst-launch, so the baseline is the leanest playbin can do.
#include "AwaitTask.h"
#include "FakeConnectivity.h"
#include "SchoolThread.h"
#include "TestHome.h"
#include "TestQml.h"

#include "AppStartup.h"
#include "Library/RestClient.h"
#include "Media/TutorialPlayer.h"
#include "Student/Home/Course.h"
#include "Student/Tutorials/SubjectState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

constexpr int runs = 5;

// A 4 s H.264/AAC mp4 like the demo school's lessons; empty when ffmpeg fails.
QByteArray makeVideo(const QString &folder)
{
    const QString out = folder + QStringLiteral("/lesson.mp4");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
        { "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=size=480x270:rate=25:duration=4", "-f", "lavfi",
            "-i", "sine=frequency=440:duration=4", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
            "yuv420p", "-g", "25", "-c:a", "aac", "-b:a", "64k", "-shortest", "-movflags", "+faststart", "-f",
            "mp4", out });
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitCode() != 0)
        return {};
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

// Milliseconds from the tap on the first card of a freshly opened subject screen to the
// first frame at its video sink; -1 when none came.
double appTapToFrame()
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = TestQml::show(engine);
    if (!window)
        return -1;
    const QVariantMap arguments { { QStringLiteral("course"),
        QVariant::fromValue(Course(QStringLiteral("Maths"), QString(), 0, 1)) } };
    QVariant page;
    QMetaObject::invokeMethod(window, "open", Q_RETURN_ARG(QVariant, page),
        Q_ARG(QVariant, QStringLiteral("qrc:/qt/qml/Kestrune/Student/Tutorials/Subject.qml")),
        Q_ARG(QVariant, QVariant(arguments)));
    auto *state = TestQml::stateOf<SubjectState>(window);
    QObject *output = TestQml::named(window, QStringLiteral("videoSurface"));
    auto *sink = output ? output->property("videoSink").value<QVideoSink *>() : nullptr;
    if (!state || !sink)
        return -1;
    QElapsedTimer wait;
    wait.start();
    while (state->tutorials()->status() != Fetch::Finished && wait.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    // Frames may be handed over on GStreamer's streaming thread.
    QElapsedTimer timer;
    std::atomic<qint64> frameAt = -1;
    QObject::connect(
        sink, &QVideoSink::videoFrameChanged, sink,
        [&](const QVideoFrame &frame) {
            if (frame.isValid() && frameAt < 0)
                frameAt = timer.nsecsElapsed();
        },
        Qt::DirectConnection);
    // The player waits paused once prepared (no autoplay), and GStreamer hands Qt no
    // frame before playing: the student's press on play is made the moment it can be.
    QObject::connect(state, &SubjectState::playerChanged, state, [state] {
        TutorialPlayer *player = state->player();
        if (!player)
            return;
        QObject::connect(player, &TutorialPlayer::preparedChanged, player, [player] {
            if (player->isPrepared() && !player->isPlaying())
                player->play();
        });
    });
    timer.start();
    state->handleVideoTap(0);
    while (frameAt < 0 && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return frameAt < 0 ? -1 : double(frameAt.load()) / 1e6;
}

// Milliseconds from gst-launch's "Setting pipeline to PAUSED" to its video sink's first
// buffer; -1 when none came. `fromStartMs` gets the time from starting the process.
double gstLaunchToFrame(const QString &url, double *fromStartMs = nullptr)
{
    QProcess gst;
    gst.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    qint64 startAt = -1;
    qint64 frameAt = -1;
    QByteArray pending;
    QObject::connect(&gst, &QProcess::readyRead, &gst, [&] {
        const qint64 now = timer.nsecsElapsed();
        pending += gst.readAll();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (startAt < 0 && line.contains("Setting pipeline to PAUSED"))
                startAt = now;
            else if (startAt >= 0 && frameAt < 0 && line.contains("vsink: last-message")
                && (line.contains("= preroll") || line.contains("= chain")))
                frameAt = now;
        }
    });
    timer.start();
    gst.start(QStringLiteral("gst-launch-1.0"),
        { "-v", "playbin", "uri=" + url, "video-sink=fakesink name=vsink silent=false sync=true",
            "audio-sink=fakesink sync=true" });
    while (frameAt < 0 && gst.state() != QProcess::NotRunning && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    gst.kill();
    gst.waitForFinished(5000);
    if (fromStartMs)
        *fromStartMs = frameAt < 0 ? -1 : double(frameAt) / 1e6;
    return frameAt < 0 ? -1 : double(frameAt - startAt) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    SchoolThread::usePrivateHome(home.path());
    QApplication app(argc, argv);
    // Fonts and style as the app has them.
    AppStartup::prepare(app);

    const QByteArray video = makeVideo(home.path());
    if (video.isEmpty()) {
        std::fprintf(stderr, "tap to first frame: no test video (ffmpeg failed)\n");
        return 1;
    }
    SchoolThread school;
    ScriptedResponse media;
    media.headers = { { "Content-Type", "video/mp4" } };
    media.body = video;
    school.respond(QStringLiteral("/media/lesson.mp4"), media);
    const QString url = school.url(QStringLiteral("/media/lesson.mp4"));
    school.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html><body>up</body></html>"));
    school.respond(
        QStringLiteral("/crm/api/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
    school.respond(QStringLiteral("/crm/api/student/tutorials/1"),
        ScriptedResponse::json(
            QStringLiteral(R"({"status":"success","data":[{"id":1,"title":"Fractions",)"
                           R"("sub_title":"Parts","subject_name":"Maths","video_url":"%1"}]})")
                .arg(url)
                .toUtf8()));
    TestHome::writeSettings(school.url(QStringLiteral("/crm/api")), school.url(QStringLiteral("/probe")));
    FakeConnectivity ethernet;
    awaitTask(RestClient::storeUser(QStringLiteral("bench@example.org"), QStringLiteral("1"),
        QStringLiteral("bench-token"), QStringLiteral("student")));

    // Every gst-launch run is a new process that loads its decoder plug-ins as it plays;
    // the app does that on its first tap only. That first tap is shown apart, and one run
    // of each first, not counted, warms the disk caches.
    const double coldApp = appTapToFrame();
    gstLaunchToFrame(url);
    QList<double> appRuns, gstRuns, gstWholeRuns;
    for (int run = 0; run < runs; ++run) {
        appRuns << appTapToFrame();
        double whole = -1;
        gstRuns << gstLaunchToFrame(url, &whole);
        gstWholeRuns << whole;
    }
    const double appMs = median(appRuns);
    const double gstMs = median(gstRuns);
    std::fprintf(stderr,
        "tap to first video frame (median of %d runs): app %.1f ms (first tap of the process %.1f ms); "
        "gst-launch-1.0 playbin %.1f ms (%.1f ms from starting the process); ratio %.2f, first tap %.2f "
        "(goal <= 1.3)\n",
        runs, appMs, coldApp, gstMs, median(gstWholeRuns), appMs / gstMs, coldApp / gstMs);
    return 0;
}
