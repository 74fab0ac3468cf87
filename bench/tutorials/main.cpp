// Measures the tutorials screen: the first frame of the real subject screen (Subject.qml
// and its SubjectState, fed by a school on loopback through the app's own request, cache
// and envelope code) showing a list of 10,000 tutorials against one of 10 (goal: at most
// twice as long), and the resident memory while a 500 MB video is saved offline through
// the download manager (goal: flat within 20 MB).
#include "AwaitTask.h"
#include "FakeConnectivity.h"
#include "TestHome.h"
#include "TestHttpServer.h"
#include "TestQml.h"

#include "AppStartup.h"
#include "Library/FileCache.h"
#include "Library/RestClient.h"
#include "Media/DownloadManager.h"
#include "SchoolThread.h"
#include "StreamingServer.h"
#include "Student/Home/Course.h"
#include "Student/Tutorials/SubjectState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>

namespace {

qint64 currentRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// The answer of "/student/tutorials/<id>" with `count` tutorials as a school sends them.
QByteArray tutorialList(int count, const QString &mediaBase)
{
    QByteArray body = R"({"status":"success","data":[)";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        body += QByteArray(i ? "," : "") + R"({"id":)" + n + R"(,"title":"Tutorial )" + n
            + R"(","sub_title":"Part )" + n + R"(","subject_name":"Maths","is_exam":1,"video_url":")"
            + mediaBase.toUtf8() + "/media/" + n + R"(.mp4","video_cover_image":null,)"
            + R"("document_url":null,"resource_guide":null})";
    }
    return body + "]}";
}

// Milliseconds from opening the subject screen of `subjectId` to the first frame that
// shows its loaded list of `count` cards; `loadedMs` gets the time its list was loaded.
double firstFrameMs(qint64 subjectId, int count, double *loadedMs)
{
    QQmlApplicationEngine engine;
    QQuickWindow *window = TestQml::show(engine);
    if (!window)
        return -1;
    // A first frame of the empty window, so that only the screen is measured.
    bool shown = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { shown = true; });
    while (!shown)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    const QVariantMap arguments { { QStringLiteral("course"),
        QVariant::fromValue(Course(QStringLiteral("Maths"), QString(), 0, subjectId)) } };
    QElapsedTimer timer;
    timer.start();
    QVariant page;
    QMetaObject::invokeMethod(window, "open", Q_RETURN_ARG(QVariant, page),
        Q_ARG(QVariant, QStringLiteral("qrc:/qt/qml/Kestrune/Student/Tutorials/Subject.qml")),
        Q_ARG(QVariant, QVariant(arguments)));
    auto *screen = page.value<QQuickItem *>();
    auto *cards = screen ? screen->findChild<QQuickItem *>(QStringLiteral("tutorialCards")) : nullptr;
    if (!cards)
        return -1;
    // The list counts as shown in the frame whose synchronisation saw it filled. The scene
    // graph may render on a thread of its own (the GUI thread waits during the
    // synchronisation), hence the atomics.
    std::atomic<bool> inFrame = false;
    std::atomic<qint64> doneAt = -1;
    QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&] { inFrame = cards->isVisible() && cards->property("count").toInt() == count; },
        Qt::DirectConnection);
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (inFrame && doneAt < 0)
                doneAt = timer.nsecsElapsed();
        },
        Qt::DirectConnection);
    auto *state = TestQml::stateOf<SubjectState>(window);
    if (!state)
        return -1;
    qint64 loadedAt = -1;
    QObject::connect(state->tutorials(), &Fetch::changed, state, [&] {
        if (state->tutorials()->status() == Fetch::Finished && loadedAt < 0)
            loadedAt = timer.nsecsElapsed();
    });
    while (doneAt < 0 && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (loadedAt >= 0)
        *loadedMs = double(loadedAt) / 1e6;
    return double(doneAt.load()) / 1e6;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

void listFirstFrame()
{
    SchoolThread school;
    school.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html><body>up</body></html>"));
    school.respond(
        QStringLiteral("/crm/api/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
    const QString base = school.url(QString());
    school.respond(
        QStringLiteral("/crm/api/student/tutorials/1"), ScriptedResponse::json(tutorialList(10, base)));
    school.respond(
        QStringLiteral("/crm/api/student/tutorials/2"), ScriptedResponse::json(tutorialList(10000, base)));
    TestHome::writeSettings(school.url(QStringLiteral("/crm/api")), school.url(QStringLiteral("/probe")));
    FakeConnectivity ethernet;
    awaitTask(RestClient::storeUser(QStringLiteral("bench@example.org"), QStringLiteral("1"),
        QStringLiteral("bench-token"), QStringLiteral("student")));

    // A first screen compiles the QML and warms the caches; it is not counted.
    double loaded = 0;
    firstFrameMs(1, 10, &loaded);
    QList<double> shortList, longList, shortLoaded, longLoaded;
    for (int run = 0; run < 5; ++run) {
        shortList << firstFrameMs(1, 10, &loaded);
        shortLoaded << loaded;
        longList << firstFrameMs(2, 10000, &loaded);
        longLoaded << loaded;
    }
    const double shortMs = median(shortList);
    const double longMs = median(longList);
    std::fprintf(stderr,
        "subject screen first frame (median of %lld runs), 10 tutorials: %.1f ms (list loaded at %.1f ms); "
        "10,000 tutorials: %.1f ms (list loaded at %.1f ms); ratio %.2f (goal <= 2)\n",
        qlonglong(shortList.size()), shortMs, median(shortLoaded), longMs, median(longLoaded),
        longMs / shortMs);
}

void rssWhileSaving()
{
    constexpr qint64 size = 500LL * 1024 * 1024;
    StreamingServer server(size);
    QTemporaryDir folder;
    FileCache cache(folder.path());
    DownloadManager downloads(&cache);
    const QString url = QStringLiteral("http://127.0.0.1:%1/big.mp4").arg(server.port());
    const qint64 before = currentRssKb();
    qint64 peak = before;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, currentRssKb()); });
    sampler.start(50);
    QElapsedTimer timer;
    timer.start();
    bool done = false;
    QString file;
    [](DownloadManager *downloads, QString url, bool *done, QString *file) -> QCoro::Task<void> {
        try {
            *file = co_await downloads->save(url);
        } catch (const std::exception &error) {
            std::fprintf(stderr, "save failed: %s\n", error.what());
        }
        *done = true;
    }(&downloads, url, &done, &file);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::fprintf(stderr,
        "saved %lld MB in %.1f s; RSS before %lld MB, peak %lld MB, growth %lld MB (goal <= 20)\n",
        QFile(file).size() / (1024 * 1024), double(timer.elapsed()) / 1000.0, before / 1024, peak / 1024,
        (peak - before) / 1024);
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    SchoolThread::usePrivateHome(home.path());
    QApplication app(argc, argv);
    // Fonts and style as the app has them.
    AppStartup::prepare(app);
    // The screens' console lines go to stdout; the figures go to stderr.
    const QStringList only = app.arguments().mid(1);
    if (only.isEmpty() || only.contains(QStringLiteral("list")))
        listFirstFrame();
    if (only.isEmpty() || only.contains(QStringLiteral("save")))
        rssWhileSaving();
    return 0;
}
