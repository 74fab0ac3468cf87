// Every write of the app (sign-in, events, feedback, exams, purchase, the tutor's chat
// request, photo upload and transcription) reaches the server once, whatever happens to the
// connection: a connection that closes after the server has read the request is a failure
// for the caller, never a second copy of the request.
#include "ApiTestRig.h"
#include "AwaitTask.h"

#include "Library/NetworkAccess.h"
#include "Library/RestClient.h"
#include "Service/SpeechTranscriber.h"
#include "Student/Tutor/TutorServices.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace std::chrono_literals;

namespace {

const QString token = QStringLiteral("tok-writes-once-3b1d");

// One kind of write: its path on the server, the manager it goes through (for the warm-up
// that leaves a kept-alive connection behind) and the call, which says what the caller got.
struct WriteKind {
    QString path;
    std::function<QNetworkAccessManager &()> manager;
    std::function<QCoro::Task<QString>(const ApiTestRig &)> send;
    // What the caller hears when the answer is lost: the photo upload and the transcription
    // only tell that there is no result.
    QString whenLost = QStringLiteral("unknown outcome");
};

// What a RestClient call gave its caller, in words.
QCoro::Task<QString> restOutcome(QCoro::Task<QVariant> call)
{
    try {
        const QVariant value = co_await std::move(call);
        co_return value.isValid() ? QStringLiteral("answer") : QStringLiteral("no answer");
    } catch (const RestError &error) {
        co_return error.outcomeUnknown() ? QStringLiteral("unknown outcome") : QStringLiteral("not sent");
    }
}

WriteKind restWrite(const QString &endpoint, const FormFields &fields)
{
    return { ApiTestRig::path(endpoint), [] { return std::ref(NetworkAccess::manager()); },
        [endpoint, fields](const ApiTestRig &rig) -> QCoro::Task<QString> {
            const RestClient client = rig.client();
            if (endpoint == QLatin1String("/sign-in"))
                return restOutcome(client.guestPost(fields));
            return restOutcome(client.authPost(endpoint, fields));
        } };
}

TutorTimeouts quickTimeouts()
{
    return TutorTimeouts { 2s, 2s, 2s, 5s };
}

WriteKind chatWrite()
{
    return { QStringLiteral("/v1/chat/completions"),
        [] { return std::ref(NetworkAccess::chatServiceManager()); },
        [](const ApiTestRig &rig) -> QCoro::Task<QString> {
            HttpChatClient chat(rig.server.url(QStringLiteral("/v1/chat/completions")), QStringLiteral("key"),
                quickTimeouts());
            try {
                const ChatReply reply = co_await chat.post(R"({"model":"gpt-4","messages":[]})");
                co_return reply.status == 200 ? QStringLiteral("answer") : QStringLiteral("no answer");
            } catch (const TutorError &) {
                co_return QStringLiteral("unknown outcome");
            }
        } };
}

WriteKind uploadWrite()
{
    return { QStringLiteral("/crm/api/upload_temp_image"),
        [] { return std::ref(NetworkAccess::chatServiceManager()); },
        [](const ApiTestRig &rig) -> QCoro::Task<QString> {
            QTemporaryDir folder;
            const QString photo = folder.filePath(QStringLiteral("photo.png"));
            QFile file(photo);
            if (file.open(QIODevice::WriteOnly))
                file.write(QByteArray(4096, 'p'));
            file.close();
            HttpImageUploader uploader(
                rig.server.url(QStringLiteral("/crm/api/upload_temp_image")), quickTimeouts());
            const std::optional<QString> url = co_await uploader.upload(photo);
            co_return url ? QStringLiteral("answer") : QStringLiteral("no answer");
        },
        QStringLiteral("no answer") };
}

WriteKind transcriptionWrite()
{
    return { QStringLiteral("/v1/audio/transcriptions"),
        [] { return std::ref(NetworkAccess::chatServiceManager()); },
        [](const ApiTestRig &rig) -> QCoro::Task<QString> {
            HttpTranscriber transcriber(
                rig.server.url(QStringLiteral("/v1/audio/transcriptions")), QStringLiteral("key"), 5s);
            const std::optional<QString> text
                = co_await transcriber.transcribe(Wav::fromPcm16kMono(QByteArray(3200, '\0')));
            co_return text ? QStringLiteral("answer") : QStringLiteral("no answer");
        },
        QStringLiteral("no answer") };
}

// The answers that count as an answer for each kind.
ScriptedResponse answerFor(const QString &path)
{
    if (path.endsWith(QLatin1String("/upload_temp_image")))
        return ScriptedResponse::json(R"({"url":"https://example.org/p.png"})");
    if (path.endsWith(QLatin1String("/transcriptions")))
        return ScriptedResponse::json(R"({"text":"two plus two"})");
    if (path.endsWith(QLatin1String("/completions")))
        return ScriptedResponse::json(R"({"choices":[{"message":{"content":"4"}}]})");
    return ScriptedResponse::json(R"({"status":"success","data":{}})");
}

// Leaves one kept-alive connection from `manager` to the server, which the next request
// to it takes.
void warmUp(QNetworkAccessManager &manager, TestHttpServer &server)
{
    server.respond(QStringLiteral("/warm"), ScriptedResponse::json("{}"));
    QNetworkReply *reply = manager.get(QNetworkRequest(QUrl(server.url(QStringLiteral("/warm")))));
    QTRY_VERIFY(reply->isFinished());
    reply->deleteLater();
}

enum class Scenario { Answered, DroppedAfterRead, Refused };

} // namespace

Q_DECLARE_METATYPE(WriteKind)
Q_DECLARE_METATYPE(Scenario)

class WritesOnceTest : public QObject {
    Q_OBJECT

private slots:
    void init() { NetworkAccess::setTransferTimeout(5s); }

    void cleanup() { NetworkAccess::setTransferTimeout(NetworkAccess::defaultTransferTimeout); }

    void eachWriteReachesTheServerOnce_data()
    {
        QTest::addColumn<WriteKind>("kind");
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<QString>("outcome");
        const QList<QPair<const char *, WriteKind>> kinds {
            { "sign-in",
                restWrite(QStringLiteral("/sign-in"), { { "email", "ada" }, { "password", "pw" } }) },
            { "event", restWrite(QStringLiteral("/student/activity/add"), { { "key", "LISTEN_AUDIO" } }) },
            { "feedback", restWrite(QStringLiteral("/student/feedback"), { { "feedback", "Good" } }) },
            { "exam create", restWrite(QStringLiteral("/student/exam/create"), { { "tutorial_id", "7" } }) },
            { "exam finish", restWrite(QStringLiteral("/student/exam/finish"), { { "answers", "[]" } }) },
            { "purchase",
                restWrite(QStringLiteral("/parent/purchase-membership"), { { "first_name", "Ada" } }) },
            { "chat", chatWrite() },
            { "upload", uploadWrite() },
            { "transcription", transcriptionWrite() },
        };
        for (const auto &[name, kind] : kinds) {
            QTest::addRow("%s answered", name) << kind << Scenario::Answered << "answer";
            QTest::addRow("%s dropped after read on a reused connection", name)
                << kind << Scenario::DroppedAfterRead << kind.whenLost;
            QTest::addRow("%s refused", name) << kind << Scenario::Refused << "no answer";
        }
    }

    void eachWriteReachesTheServerOnce()
    {
        QFETCH(WriteKind, kind);
        QFETCH(Scenario, scenario);
        QFETCH(QString, outcome);
        ApiTestRig rig;
        // Signed in at this row's school: a token is sent only to the origin that issued it.
        awaitTask(RestClient::storeUser(
            QStringLiteral("ada@example.org"), QStringLiteral("41"), token, QStringLiteral("student")));
        warmUp(kind.manager(), rig.server);
        rig.server.clearRequests();
        switch (scenario) {
        case Scenario::Answered:
            rig.server.respond(kind.path, answerFor(kind.path));
            break;
        case Scenario::DroppedAfterRead:
            rig.server.respond(kind.path, ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders));
            break;
        case Scenario::Refused:
            rig.server.respond(
                kind.path, ScriptedResponse::json(R"({"status":"error","message":"Refused"})", 422));
            break;
        }

        QCOMPARE(awaitTask(kind.send(rig)), outcome);

        // Long enough for a copy sent again after the close to arrive.
        QTest::qWait(300);
        const QList<RecordedRequest> seen = rig.server.requestsTo(kind.path);
        QCOMPARE(seen.size(), 1);
        // The write went out on the connection the warm-up left open, and no other was
        // opened to try it again.
        QCOMPARE(seen.first().connection, 1);
        QCOMPARE(rig.server.connectionCount(), 1);
    }

    // A connection that cannot be made sends nothing, and the caller learns so.
    void aRefusedConnectionIsKnownNotSent()
    {
        const QString deadBase = [] {
            TestHttpServer gone;
            return gone.url(QStringLiteral("/crm/api"));
        }();
        const RestClient client(deadBase);
        QCOMPARE(awaitTask(restOutcome(client.authPost(QStringLiteral("/student/exam/finish"), {}))),
            QStringLiteral("not sent"));
    }
};

QTEST_GUILESS_MAIN(WritesOnceTest)
#include "tst_WritesOnce.moc"
