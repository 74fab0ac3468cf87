// How long each screen takes to show its stored answer on a network that half works, with
// the real screen states against servers on loopback and the app's own time limits (a 5 s
// probe, a 5 s wait for the school's first word):
//   probe refused  the probe page and the school refuse the connection (no route, a firewall);
//   probe silent   both accept the connection and never answer;
//   API silent     the probe page answers, the school accepts and never answers;
//   portal         every address answers 200 with a captive portal's sign-in page;
//   trickle        every answer comes at 10 kB/s (the screen then shows the live answer).
// Goals: every case under 10 s (a silent probe and a silent school together: 5 s + 5 s),
// the refused ones under 2 s. Prints one line per screen and case.
#include "AwaitTask.h"
#include "FakeConnectivity.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include "Library/Fetch.h"
#include "Library/FileCache.h"
#include "Library/RestClient.h"
#include "Parent/ParentDashboardState.h"
#include "Student/Exams/ExamHistoryState.h"
#include "Student/Exams/ExamReportState.h"
#include "Student/Home/DashboardState.h"
#include "Student/Home/StudentProfileState.h"
#include "Student/Podcasts/PodcastDashboardState.h"
#include "Student/Tutorials/SubjectState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

QByteArray listOf(const char *record, int count)
{
    QByteArray body = R"({"status":"success","data":[)";
    for (int i = 0; i < count; ++i)
        body += QByteArray(i ? "," : "") + QByteArray(record).replace("#", QByteArray::number(i + 1));
    return body + "]}";
}

// One screen: the endpoint it reads, a good answer of it, and how to open it.
struct Screen {
    const char *name;
    QString endpoint;
    QByteArray answer;
    std::function<std::pair<std::shared_ptr<QObject>, Fetch *>()> open;
};

template<typename State> std::pair<std::shared_ptr<QObject>, Fetch *> opened(State *state, Fetch *fetch)
{
    return { std::shared_ptr<QObject>(state), fetch };
}

QList<Screen> screens()
{
    return {
        { "Dashboard", "/student/subject-list",
            listOf(R"({"id":#,"title":"Subject #","subtitle":"12 tutorials","progress":0.25})", 20),
            [] {
                auto *state = new DashboardState;
                state->loadSubjects();
                return opened(state, state->subjects());
            } },
        { "StudentProfile", "/student/my-profile",
            listOf(R"({"id":#,"name":"Ada Lovelace","email":"ada@example.org","grade":"7"})", 1),
            [] {
                auto *state = new StudentProfileState;
                state->load();
                return opened(state, state->profile());
            } },
        { "PodcastDashboard", "/student/podcast-list",
            listOf(R"({"id":#,"name":"Subject #","tutorial_count":4,"exam_count":1})", 20),
            [] {
                auto *state = new PodcastDashboardState;
                state->loadSubjects();
                return opened(state, state->subjects());
            } },
        { "ExamReport", "/student/exam/average-scores",
            listOf(R"({"subject_name":"Subject #","average_number":61.5})", 8),
            [] {
                auto *state = new ExamReportState;
                state->open();
                return opened(state, state->scores());
            } },
        { "ExamHistory", "/student/exam/history",
            listOf(R"({"id":#,"status":"Pass","subject_name":"Maths","number_of_questions":10,)"
                   R"("right_answers":7,"created_at":"2026-11-0#T10:00:00Z"})",
                9),
            [] {
                auto *state = new ExamHistoryState;
                state->getExamList();
                return opened(state, state->exams());
            } },
        { "Subject", "/student/tutorials/5",
            listOf(R"({"id":#,"title":"Tutorial #","sub_title":"Part #","subject_name":"Maths",)"
                   R"("video_url":"http://127.0.0.1:9/v#.mp4","is_exam":1})",
                12),
            [] {
                auto *state = new SubjectState;
                state->setCourse(Course(QStringLiteral("Maths"), {}, 0, 5));
                state->loadTutorials();
                return opened(state, state->tutorials());
            } },
        { "ParentDashboard", "/parent/subscriptions",
            listOf(R"({"id":#,"student_name":"Child #","grade":"7","status":"active"})", 3),
            [] {
                auto *state = new ParentDashboardState;
                state->load();
                return opened(state, state->subscriptions());
            } },
    };
}

// A network condition: how the probe page and the school answer.
struct Condition {
    const char *name;
    // The goal, and how it is printed; a silent probe and a silent school wait out both
    // limits, so theirs is the two limits and what the loopback costs on top (0.25 s).
    double goalSeconds;
    const char *goalText;
    std::function<ScriptedResponse(const RecordedRequest &)> answer;
    bool refused = false;
};

ScriptedResponse silent()
{
    ScriptedResponse never = ScriptedResponse::json("{}");
    never.delay = 10min;
    return never;
}

// 10 kB/s: 100 bytes every 10 ms.
ScriptedResponse trickled(ScriptedResponse answer)
{
    answer.pieceSize = 100;
    answer.pieceInterval = 10ms;
    return answer;
}

const QByteArray portalPage = "<!DOCTYPE html><html><head><title>Sign in to Guest Wi-Fi</title></head>"
                              "<body><form action=\"/login\"><input name=\"code\"></form></body></html>";

} // namespace

int main(int argc, char **argv)
{
    // Private folders, so the run touches none of the user's settings, cache or token.
    QTemporaryDir home;
    for (const char *name : { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME" })
        qputenv(name, home.path().toUtf8());
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrune"));
    QCoreApplication::setApplicationName(QStringLiteral("kestrune-desktop"));
    FakeConnectivity ethernet;

    awaitTask(RestClient::storeUser("bench@example.org", "1", "bench-token", "student"));

    const QList<Condition> conditions {
        { "probe refused", 2.0, "under 2 s", nullptr, true },
        { "probe silent", 10.25, "5 s + 5 s", [](const RecordedRequest &) { return silent(); } },
        { "API silent", 10.0, "under 10 s",
            [](const RecordedRequest &request) {
                return request.path == QLatin1String("/probe") ? ScriptedResponse::html("<html>up</html>")
                                                               : silent();
            } },
        { "portal", 10.0, "under 10 s",
            [](const RecordedRequest &) { return ScriptedResponse::html(portalPage); } },
        { "10 kB/s trickle", 10.0, "under 10 s",
            [](const RecordedRequest &request) {
                if (request.path == QLatin1String("/probe"))
                    return trickled(ScriptedResponse::html(portalPage.repeated(40)));
                for (const Screen &screen : screens()) {
                    if (request.path == QStringLiteral("/crm/api") + screen.endpoint)
                        return trickled(ScriptedResponse::json(screen.answer));
                }
                return trickled(ScriptedResponse::json(R"({"status":"success"})"));
            } },
    };

    int missed = 0;
    std::fprintf(stderr, "%-18s %-16s %9s  %-7s %s\n", "screen", "network", "seconds", "shows", "goal");
    for (const Condition &condition : conditions) {
        // A school of its own for each case: no connection of one case is left for the next
        // (a silent school holds its connections until the inactivity limit). The probe page
        // is another site, with connections of its own, that answers the same way.
        const auto answer
            = condition.answer ? condition.answer : [](const RecordedRequest &) { return silent(); };
        TestHttpServer school;
        TestHttpServer probeSite;
        school.setHandler(answer);
        probeSite.setHandler(answer);
        const QString refused = [] {
            TestHttpServer gone;
            return gone.url();
        }();
        const QString base = (condition.refused ? refused : school.url()) + QStringLiteral("/crm/api");
        TestHome::writeSettings(
            base, (condition.refused ? refused : probeSite.url()) + QStringLiteral("/probe"));
        // The answers stored at an earlier visit, as a live read would have filed them.
        for (const Screen &screen : screens())
            awaitTask(RestClient(base).cacheResponse(screen.endpoint, screen.answer));
        FileCache::instance().waitForWrites();
        for (const Screen &screen : screens()) {
            QElapsedTimer clock;
            clock.start();
            const auto [state, fetch] = screen.open();
            const bool done = QTest::qWaitFor(
                [fetch = fetch] {
                    return fetch->status() == Fetch::Finished || fetch->status() == Fetch::Failed;
                },
                30000);
            const double seconds = double(clock.elapsed()) / 1000.0;
            const char *shows = !done || fetch->status() != Fetch::Finished ? "nothing"
                : fetch->fromStoredCopy()                                   ? "stored"
                                                                            : "live";
            const bool met = done && fetch->status() == Fetch::Finished && seconds < condition.goalSeconds;
            missed += met ? 0 : 1;
            std::fprintf(stderr, "%-18s %-16s %9.2f  %-7s %s: %s\n", screen.name, condition.name, seconds,
                shows, condition.goalText, met ? "yes" : "NO");
        }
    }
    std::fprintf(stderr, "%d of %lld figures miss their goal\n", missed,
        qlonglong(screens().size() * conditions.size()));
    return 0;
}
