// Every screen state that fetches, destroyed while its request is in flight: the answer then
// arrives and must find nothing of the state (no crash, no navigation, no notice, no overlay
// left shown). The sanitizer build of the test command runs this too, where any touch of
// the destroyed state fails the test.
//
// A new screen whose state fetches adds one row to `cases()`.
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "NavigatorRequests.h"
#include "TestHome.h"

#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"
#include "Library/NetworkAccess.h"
#include "Library/RestClient.h"
#include "SignInState.h"
#include "Student/Home/DashboardState.h"
#include "Student/Home/FeedbackControllerState.h"
#include "Student/Home/StudentChromeState.h"
#include "Student/Home/StudentProfileState.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace {

// How long the server holds the answer back: long enough to destroy the state first.
constexpr std::chrono::milliseconds answerDelay = 300ms;

// A state with its request started.
struct Started {
    QObject *state = nullptr;
    // What the state's entry point returned, when it returns a coroutine: it ends when
    // everything the state started has ended. Entry points that return nothing (a Fetch
    // property) end with their reply.
    std::optional<QCoro::Task<void>> flow;
};

template<typename T> QCoro::Task<void> endOf(QCoro::Task<T> task)
{
    co_await std::move(task);
}

struct InFlightCase {
    const char *name;
    // The server path whose answer is held back.
    QString path;
    ScriptedResponse answer;
    // Makes the state and starts its request.
    std::function<Started()> start;
};

ScriptedResponse json(const QByteArray &body)
{
    return ScriptedResponse::json(body);
}

const QList<InFlightCase> &cases()
{
    static const QList<InFlightCase> table {
        { "DashboardState: subject list", ApiTestRig::path(QStringLiteral("/student/subject-list")),
            json(
                R"({"status":"success","data":[{"id":1,"name":"Maths","tutorial_count":3,"exam_count":2}]})"),
            [] {
                auto *state = new DashboardState;
                state->loadSubjects();
                return Started { state, {} };
            } },
        { "StudentProfileState: profile", ApiTestRig::path(QStringLiteral("/student/my-profile")),
            json(R"({"status":"success","data":[{"user_id":17,"first_name":"Ana"}]})"),
            [] {
                auto *state = new StudentProfileState;
                state->load();
                return Started { state, {} };
            } },
        { "FeedbackControllerState: send", ApiTestRig::path(QStringLiteral("/student/feedback")),
            json(R"({"status":"success"})"),
            [] {
                auto *state = new FeedbackControllerState;
                state->setRecord(JsonRecord({ { QStringLiteral("id"), qlonglong(42) } }));
                state->setFeedback(QStringLiteral("Nice"));
                return Started { state, endOf(state->send()) };
            } },
        { "SignInState: sign-in", ApiTestRig::path(QStringLiteral("/sign-in")),
            json(
                R"({"status":"success","data":{"role":"student","api_token":"tok-9","email":"ana@school.test","user_id":17}})"),
            [] {
                auto *state = new SignInState;
                state->setEmail(QStringLiteral("ana"));
                state->setPassword(QStringLiteral("pw"));
                return Started { state, endOf(state->signIn()) };
            } },
        { "StudentChromeState: connectivity probe", QStringLiteral("/probe"),
            ScriptedResponse::html("<html><body>up</body></html>"),
            [] {
                auto *state = new StudentChromeState;
                state->probeForIcon();
                return Started { state, {} };
            } },
        { "StudentChromeState: sign-out event", ApiTestRig::path(QStringLiteral("/student/activity/add")),
            json(R"({"status":"success"})"),
            [] {
                auto *state = new StudentChromeState;
                return Started { state, endOf(state->logout()) };
            } },
    };
    return table;
}

// The network replies to one path, from the shared manager: the answer has been taken in
// once each has finished and been deleted (the client deletes a reply when the coroutine
// that read it has ended).
class RepliesTo : public QObject {
public:
    explicit RepliesTo(const QString &path)
    {
        connect(&NetworkAccess::manager(), &QNetworkAccessManager::finished, this,
            [this, path](QNetworkReply *reply) {
                if (reply->url().path() == path)
                    m_replies << reply;
            });
    }
    int finished() const { return int(m_replies.size()); }
    bool allDeleted() const
    {
        return std::all_of(
            m_replies.begin(), m_replies.end(), [](const auto &reply) { return reply.isNull(); });
    }

private:
    QList<QPointer<QNetworkReply>> m_replies;
};

} // namespace

class tst_DestroyedInFlight : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestHome::identify(); }

    void init()
    {
        m_rig = std::make_unique<ApiTestRig>();
        m_rig->respond(QStringLiteral("/student/activity/add"), json(R"({"status":"success"})"));
        awaitTask(RestClient::storeUser(QStringLiteral("ana@school.test"), QStringLiteral("17"),
            QStringLiteral("tok-1"), QStringLiteral("student")));
        m_rig->console.clear();
    }

    void cleanup()
    {
        m_rig.reset();
        awaitTask(RestClient::logout());
    }

    void destroyedWhileInFlight_data()
    {
        QTest::addColumn<int>("row");
        for (int row = 0; row < cases().size(); ++row)
            QTest::newRow(cases().at(row).name) << row;
    }

    void destroyedWhileInFlight()
    {
        QFETCH(int, row);
        const InFlightCase &test = cases().at(row);
        ScriptedResponse held = test.answer;
        held.delay = answerDelay;
        m_rig->server.respond(test.path, held);
        RepliesTo replies(test.path);
        QSignalSpy pushes(Navigator::instance(), &Navigator::pushRequested);
        QSignalSpy replaces(Navigator::instance(), &Navigator::replaceRequested);
        QSignalSpy replaceAlls(Navigator::instance(), &Navigator::replaceAllRequested);
        QSignalSpy pops(Navigator::instance(), &Navigator::popRequested);

        Started started = test.start();
        QTRY_COMPARE(m_rig->server.requestsTo(test.path).size(), 1);
        QCOMPARE(replies.finished(), 0); // still in flight
        delete started.state;

        // The answer arrives and runs through whatever was waiting for it.
        QTRY_COMPARE(replies.finished(), 1);
        QTRY_VERIFY(replies.allDeleted());
        if (started.flow) {
            QTRY_VERIFY(started.flow->isReady());
            awaitTask(std::move(*started.flow)); // passes on anything it threw
        }
        deliverNavigatorRequests();

        QCOMPARE(pushes.size() + replaces.size() + replaceAlls.size() + pops.size(), 0);
        QVERIFY(!LoaderOverlay::instance()->isShown());
        const QStringList lines = m_rig->console.lines();
        QVERIFY2(
            m_rig->console.startingWith(QStringLiteral("ERROR: ")).isEmpty(), qPrintable(lines.join(u'\n')));
        QVERIFY2(m_rig->console.startingWith(QStringLiteral("SUCCESS: ")).isEmpty(),
            qPrintable(lines.join(u'\n')));
        QVERIFY2(m_rig->console.startingWith(QStringLiteral("Fetch failed")).isEmpty(),
            qPrintable(lines.join(u'\n')));
    }

private:
    std::unique_ptr<ApiTestRig> m_rig;
};

QTEST_GUILESS_MAIN(tst_DestroyedInFlight)
#include "tst_DestroyedInFlight.moc"
