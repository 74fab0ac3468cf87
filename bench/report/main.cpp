// The performance report's grow-in: process CPU time over its 1.2 s with 50 subjects,
// against the same screen built at full size at once (no animation) over the same span,
// both against the same in-process server. Also checks that the animation sends no
// request: each screen asks for the averages once, whatever it draws.
#include "TestHome.h"
#include "TestHttpServer.h"
#include "TestQml.h"

#include "Student/Exams/ExamReportState.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int rounds = 5;
constexpr int subjects = 50;
const QString averagesPath = QStringLiteral("/crm/api/student/exam/average-scores");

double cpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

QByteArray averages()
{
    QByteArray body = R"({"status":"success","data":[)";
    for (int i = 0; i < subjects; ++i)
        body += QByteArray(i ? "," : "") + R"({"subject_name":"Subject )" + QByteArray::number(i + 1)
            + R"(","average_number":)" + QByteArray::number(1.0 + (i * 37 % 90) / 10.0, 'f', 1) + "}";
    return body + "]}";
}

void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

struct Sample {
    double cpu = 0;
    int frames = 0;
    qsizetype requests = 0;
};

// Opens the report in a window, waits for its answer, then measures the span of the
// grow-in from the screen's creation.
Sample measure(TestHttpServer &server, bool growIn)
{
    const qsizetype before = server.requestsTo(averagesPath).size();
    QQmlApplicationEngine engine;
    TestQml::prepare(engine);
    Sample sample;
    const double start = cpuMs();
    QElapsedTimer wall;
    wall.start();
    engine.loadData(QStringLiteral(R"(
        import QtQuick
        import QtQuick.Controls
        ApplicationWindow {
            width: 1000
            height: 700
            visible: true
            Component.onCompleted: stack.push("qrc:/qt/qml/Kestrune/Student/Exams/ExamReport.qml", { growIn: %1 })
            StackView {
                id: stack
                anchors.fill: parent
            }
        })")
                        .arg(growIn ? QStringLiteral("true") : QStringLiteral("false"))
                        .toUtf8());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return sample;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&sample] { ++sample.frames; });
    spin(int(ExamReportState::growInMs + 100 - wall.elapsed()));
    sample.cpu = cpuMs() - start;
    // On a busy machine the answer may come after the span: wait for it, so that each
    // screen's request is counted with that screen.
    auto *report = window->findChild<ExamReportState *>(QStringLiteral("reportState"));
    QElapsedTimer settle;
    settle.start();
    while (report && report->scores()->status() != Fetch::Finished && settle.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    spin(100);
    sample.requests = server.requestsTo(averagesPath).size() - before;
    return sample;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    for (const char *name : { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME" })
        qputenv(name, home.path().toUtf8());
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_CONTROLS_STYLE", "Material");
    QApplication app(argc, argv);
    TestHome::identify();

    TestHttpServer server;
    server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
    server.respond(averagesPath, ScriptedResponse::json(averages()));
    server.respond(
        QStringLiteral("/crm/api/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
    TestHome::writeSettings(server.url(QStringLiteral("/crm/api")), server.url(QStringLiteral("/probe")));

    measure(server, true); // warm-up: QML types, fonts, chart plug-in
    std::vector<double> animated, still;
    std::vector<double> animatedFrames, stillFrames;
    qsizetype extraRequests = 0;
    for (int round = 0; round < rounds; ++round) {
        for (bool growIn : { true, false }) {
            const Sample sample = measure(server, growIn);
            (growIn ? animated : still).push_back(sample.cpu);
            (growIn ? animatedFrames : stillFrames).push_back(sample.frames);
            extraRequests += sample.requests - 1;
        }
    }
    const double a = median(animated);
    const double s = median(still);
    std::printf("report with %d subjects, %d ms from creation, median of %d rounds\n", subjects,
        ExamReportState::growInMs + 100, rounds);
    std::printf("  grow-in:        %8.1f ms CPU, %4.0f frames\n", a, median(animatedFrames));
    std::printf("  no animation:   %8.1f ms CPU, %4.0f frames\n", s, median(stillFrames));
    std::printf("  ratio:          %8.2f\n", s > 0 ? a / s : 0.0);
    std::printf("  requests beyond one per screen: %lld\n", static_cast<long long>(extraRequests));
    return extraRequests == 0 ? 0 : 1;
}
