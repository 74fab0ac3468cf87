// The REST client against a real HTTP server on loopback: what goes on the wire, how
// answers and failures come back, and the credential store.
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "TestHome.h"

#include "Library/AppSettings.h"
#include "Library/JsonText.h"
#include "Library/NetworkAccess.h"
#include "Library/Notices.h"
#include "Library/ReplyLimit.h"
#include "Library/RestClient.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QFile>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Two different tokens let a test tell which stored credential a request carried. The last test
// checks that neither one ever shows up in console output.
const QString tokenA = QStringLiteral("tok-A-7f3c91d2e5");
const QString tokenB = QStringLiteral("tok-B-0a8b6c4d22");

// One network operation of the client, as a test row names it.
using Operation = std::function<QCoro::Task<QVariant>(const RestClient &)>;

// A test row's operation: the endpoint path under the API base, plus a callable that sends the
// request through the given client. With this, one data-driven test covers all four request kinds.
struct Op {
    QString endpoint; // what the server sees under /crm/api
    Operation call;
};

// guestPost takes no endpoint argument, so the path here is the one the client is expected to use
// by itself. The fields are captured by value, so the lambda owns them after this returns.
Op guestPostOp(FormFields fields = {})
{
    return { QStringLiteral("/sign-in"), [fields](const RestClient &c) { return c.guestPost(fields); } };
}
Op guestGetOp()
{
    return { QStringLiteral("/get-grade"), [](const RestClient &c) { return c.guestGet(); } };
}
// Authenticated calls take their endpoint as an argument, so the lambda captures the same string
// the row records for the server-side lookup.
Op authPostOp(FormFields fields = {})
{
    const QString endpoint = QStringLiteral("/student/feedback");
    return { endpoint, [endpoint, fields](const RestClient &c) { return c.authPost(endpoint, fields); } };
}
Op authGetOp()
{
    const QString endpoint = QStringLiteral("/student/subject-list");
    return { endpoint, [endpoint](const RestClient &c) { return c.authGet(endpoint); } };
}

// Blocks until the coroutine finishes and returns its value. A RestError thrown inside the task
// comes out of this call.
QVariant run(const ApiTestRig &rig, const Op &op)
{
    return awaitTask(op.call(rig.client()));
}

// The same operation run for the outcome "throws RestError" (message returned) or not.
std::optional<QString> failureOf(const ApiTestRig &rig, const Op &op)
{
    // The result of run is thrown away; only whether a RestError got out matters. Other exception
    // types are not caught here.
    try {
        run(rig, op);
    } catch (const RestError &error) {
        return error.message();
    }
    return std::nullopt;
}

} // namespace

// Registers Op and FormFields as meta-types so QTest::addColumn and QFETCH can carry them through
// data rows.
Q_DECLARE_METATYPE(Op)
Q_DECLARE_METATYPE(FormFields)

class tst_RestClient : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestHome::identify(); }

    // Each test gets a fresh rig and then signs out, so no credential from an earlier test carries
    // over. Whatever that sign-out printed is saved into m_wholeRun before the console is cleared,
    // so each test sees only its own lines while the final test can still see every line.
    void init()
    {
        m_rig = std::make_unique<ApiTestRig>();
        awaitTask(RestClient::logout());
        m_wholeRun << m_rig->console.lines();
        m_rig->console.clear();
    }

    // Saves this test's console output into m_wholeRun before the rig is destroyed, because the
    // rig's console goes with it.
    void cleanup()
    {
        m_wholeRun << m_rig->console.lines();
        m_rig.reset();
    }

    // The rows are a guest post, an authenticated post with a non-ASCII value and an empty last
    // field, and an authenticated post with no fields. The names column gives the expected part
    // names in order.
    void postsFieldsAsMultipartInOrder_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("authorized");
        const FormFields signIn { { QStringLiteral("email"), QStringLiteral("ada@example.org") },
            { QStringLiteral("password"), QStringLiteral("pw") } };
        // a_last would sort first alphabetically but is listed last. The expected order therefore
        // shows the client keeps the given order rather than sorting. Its value is a null QString,
        // which must still produce a part.
        const FormFields feedback { { QStringLiteral("tutorial_id"), QStringLiteral("12") },
            { QStringLiteral("rating"), QStringLiteral("5") },
            { QStringLiteral("comment"), QStringLiteral("Grand ✓") },
            { QStringLiteral("a_last"), QString() } };
        QTest::newRow("guestPost sign-in")
            << guestPostOp(signIn) << QStringList { "email", "password" } << false;
        QTest::newRow("authPost feedback")
            << authPostOp(feedback) << QStringList { "tutorial_id", "rating", "comment", "a_last" } << true;
        QTest::newRow("authPost no fields") << authPostOp() << QStringList {} << true;
    }

    void postsFieldsAsMultipartInOrder()
    {
        QFETCH(Op, op);
        QFETCH(QStringList, names);
        QFETCH(bool, authorized);
        // A user is stored even for the guest row, so the check that a guest post carries no
        // Authorization header means something.
        awaitTask(RestClient::storeUser("ada@example.org", "41", tokenA, "student"));
        m_rig->respond(op.endpoint, ScriptedResponse::json(R"({"status":"success"})"));

        const QVariant result = run(*m_rig, op);

        QCOMPARE(result.toMap().value("status").toString(), QStringLiteral("success"));
        const auto requests = m_rig->requestsTo(op.endpoint);
        QCOMPARE(requests.size(), 1);
        const RecordedRequest &request = requests.first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.target, ApiTestRig::path(op.endpoint));
        // The boundary changes per request, so only the prefix is compared.
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.fieldNames(), names);
        QVERIFY(request.files.isEmpty());
        QCOMPARE(request.hasHeader("Authorization"), authorized);
        if (authorized)
            QCOMPARE(request.header("Authorization"), ("Bearer " + tokenA).toUtf8());
        // Checks that the check mark survives multipart encoding byte for byte.
        if (names.contains("comment"))
            QCOMPARE(request.field("comment"), QStringLiteral("Grand ✓"));
    }

    void getsCarryNoBodyNorQuery_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<bool>("authorized");
        QTest::newRow("guestGet") << guestGetOp() << false;
        QTest::newRow("authGet") << authGetOp() << true;
    }

    // A GET must reach exactly the endpoint path, with no query string appended and an empty body.
    // Only the authenticated GET carries Authorization.
    void getsCarryNoBodyNorQuery()
    {
        QFETCH(Op, op);
        QFETCH(bool, authorized);
        m_rig->respond(op.endpoint, ScriptedResponse::json(R"({"status":"success","data":[]})"));

        QVERIFY(run(*m_rig, op).isValid());

        // value(0) returns a default RecordedRequest when nothing was recorded, so a missing
        // request fails the method comparison instead of crashing.
        const RecordedRequest request = m_rig->requestsTo(op.endpoint).value(0);
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.target, ApiTestRig::path(op.endpoint));
        QVERIFY(request.body.isEmpty());
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.hasHeader("Authorization"), authorized);
    }

    void readsTheTokenAfreshOnEveryCall_data()
    {
        QTest::addColumn<Op>("op");
        QTest::newRow("authPost") << authPostOp();
        QTest::newRow("authGet") << authGetOp();
    }

    // The token is read from the store on each call, not captured by the client. Swapping the
    // stored user between calls changes the header. After logout the request still goes out, and
    // trimming drops the space after "Bearer".
    void readsTheTokenAfreshOnEveryCall()
    {
        QFETCH(Op, op);
        m_rig->respond(op.endpoint, ScriptedResponse::json("{}"));

        awaitTask(RestClient::storeUser("ada@example.org", "41", tokenA, "student"));
        run(*m_rig, op);
        awaitTask(RestClient::storeUser("bea@example.org", "42", tokenB, "student"));
        run(*m_rig, op);
        QVERIFY(awaitTask(RestClient::logout()));
        run(*m_rig, op);

        const auto requests = m_rig->requestsTo(op.endpoint);
        QCOMPARE(requests.size(), 3);
        QCOMPARE(requests[0].header("Authorization"), ("Bearer " + tokenA).toUtf8());
        QCOMPARE(requests[1].header("Authorization"), ("Bearer " + tokenB).toUtf8());
        // Signed out: the request still goes out, with no token the server would accept.
        QCOMPARE(requests[2].header("Authorization").trimmed(), QByteArray("Bearer"));
    }

    void emptyListAnswerIsAnEmptyList_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QByteArray>("body");
        // All four operations must give an empty list for "[]". The last row shows that leading
        // spaces, CR, LF and tabs, and a trailing newline, are allowed.
        QTest::newRow("guestPost") << guestPostOp() << QByteArray("[]");
        QTest::newRow("guestGet") << guestGetOp() << QByteArray("[]");
        QTest::newRow("authPost") << authPostOp() << QByteArray("[]");
        QTest::newRow("authGet") << authGetOp() << QByteArray("[]");
        QTest::newRow("authGet, white space first") << authGetOp() << QByteArray(" \r\n\t []\n");
    }

    void emptyListAnswerIsAnEmptyList()
    {
        QFETCH(Op, op);
        QFETCH(QByteArray, body);
        m_rig->respond(op.endpoint, ScriptedResponse::json(body));

        const QVariant result = run(*m_rig, op);

        QVERIFY(result.isValid());
        // Checks that the result is a list, not just something empty such as an empty map.
        QCOMPARE(result.typeId(), QMetaType::QVariantList);
        QVERIFY(result.toList().isEmpty());
    }

    void otherStatusPrintsTheReasonAndGivesNull_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("line");
        // Any status other than 200, including 201 Created, gives null. The line column is what
        // gets printed: the reason phrase alone for three of the operations, and "HTTP <code>: "
        // plus the phrase for authGet.
        QTest::newRow("guestPost 500") << guestPostOp() << 500 << "Internal Server Error";
        QTest::newRow("guestGet 503") << guestGetOp() << 503 << "Service Unavailable";
        QTest::newRow("authPost 500") << authPostOp() << 500 << "Internal Server Error";
        QTest::newRow("authPost 201") << authPostOp() << 201 << "Created";
        QTest::newRow("authPost 401") << authPostOp() << 401 << "Unauthorized";
        QTest::newRow("authGet 500") << authGetOp() << 500 << "HTTP 500: Internal Server Error";
    }

    void otherStatusPrintsTheReasonAndGivesNull()
    {
        QFETCH(Op, op);
        QFETCH(int, status);
        QFETCH(QString, line);
        m_rig->respond(
            op.endpoint, ScriptedResponse::html("<html><body><h1>Oops</h1></body></html>", status));

        // The HTML body is never parsed. The console must hold exactly the one expected line.
        const QVariant result = run(*m_rig, op);

        QVERIFY(!result.isValid());
        QCOMPARE(m_rig->console.lines(), QStringList { line });
    }

    void customReasonPhraseIsPrintedAsSent()
    {
        // The printed text is the reason phrase from the server's status line, so a non-standard
        // phrase for 418 comes out exactly as sent.
        ScriptedResponse teapot = ScriptedResponse::html("<p>no</p>", 418);
        teapot.reason = "I'm a teapot";
        m_rig->respond("/student/feedback", teapot);

        QVERIFY(!run(*m_rig, authPostOp()).isValid());
        QCOMPARE(m_rig->console.lines(), QStringList { "I'm a teapot" });
    }

    void invalidJsonOn200Throws_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QByteArray>("body");
        // Every row answers 200 with a JSON content type: HTML, a cut-off object, an empty body,
        // two values separated by a space or comma, a bracket sequence, and two objects back to
        // back. Each must throw.
        QTest::newRow("guestPost html") << guestPostOp() << QByteArray("<html>maintenance</html>");
        QTest::newRow("guestGet cut object") << guestGetOp() << QByteArray("{\"status\":\"succ");
        QTest::newRow("authPost empty") << authPostOp() << QByteArray();
        QTest::newRow("authPost two values") << authPostOp() << QByteArray("1 2");
        QTest::newRow("authPost two values, comma") << authPostOp() << QByteArray("1, 2");
        QTest::newRow("authPost bracket breaks out") << authPostOp() << QByteArray("1], [2");
        QTest::newRow("authPost trailing garbage") << authPostOp() << QByteArray("{} {}");
    }

    void invalidJsonOn200Throws()
    {
        QFETCH(Op, op);
        QFETCH(QByteArray, body);
        m_rig->respond(op.endpoint, ScriptedResponse::json(body));

        const std::optional<QString> failure = failureOf(*m_rig, op);

        // Only a non-empty message is required; its wording is not fixed.
        QVERIFY(failure);
        QVERIFY(!failure->isEmpty());
    }

    // Any JSON value is an answer of the writes and guest reads, not only objects and arrays.
    // (An authenticated read takes only objects and lists: see the response cache's tests.)
    void bareJsonValuesAreAnswers_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QList<std::pair<const char *, Op>> ops { { "guestPost", guestPostOp() },
            { "guestGet", guestGetOp() }, { "authPost", authPostOp() } };
        // Makes five rows for each of the three operations, named like "guestGet number". authGet
        // is left out on purpose.
        for (const auto &[name, op] : ops) {
            QTest::addRow("%s true", name) << op << QByteArray("true") << "true";
            // The spaces and newline around the number are dropped, so its text form is just "1".
            QTest::addRow("%s number", name) << op << QByteArray(" 1\n") << "1";
            QTest::addRow("%s negative fraction", name) << op << QByteArray("-2.5") << "-2.5";
            QTest::addRow("%s string", name) << op << QByteArray(R"("ok")") << "ok";
            QTest::addRow("%s null", name) << op << QByteArray("null") << "null";
        }
    }

    void bareJsonValuesAreAnswers()
    {
        QFETCH(Op, op);
        QFETCH(QByteArray, body);
        m_rig->respond(op.endpoint, ScriptedResponse::json(body));

        const QVariant value = run(*m_rig, op);

        QTEST(JsonText::of(value), "text");
        const QString printed = m_rig->console.lines().join(u'\n');
        // No console line may mention JSON, meaning none of these bodies was reported as a parse
        // problem. On failure, the printed text is shown.
        QVERIFY2(!printed.contains("JSON"), qPrintable(printed));
    }

    void decodeTakesExactlyOneValue_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("decodes");
        QTest::addColumn<QString>("form");
        // The text form written by JsonText::of has unquoted keys and a comma plus space between
        // items.
        QTest::newRow("object") << QByteArray(R"({"a":[1,null]})") << true << "{a: [1, null]}";
        QTest::newRow("array") << QByteArray("[1]") << true << "[1]";
        QTest::newRow("false") << QByteArray("false") << true << "false";
        QTest::newRow("empty") << QByteArray() << false << "";
        QTest::newRow("blank") << QByteArray("  ") << false << "";
        QTest::newRow("two values") << QByteArray("1,2") << false << "";
        QTest::newRow("unquoted word") << QByteArray("ok") << false << "";
        QTest::newRow("html") << QByteArray("<html></html>") << false << "";
    }

    void decodeTakesExactlyOneValue()
    {
        QFETCH(QByteArray, text);
        QVariant value;
        QString error;
        // QTEST compares decode's return value with the decodes column. The same column is then
        // fetched again to choose between checking the value and checking the error.
        QTEST(JsonText::decode(text, value, error), "decodes");
        QFETCH(bool, decodes);
        if (decodes)
            QTEST(JsonText::of(value), "form");
        else
            QVERIFY(!error.isEmpty());
    }

    void answersOfAnyJsonShapeAreReturnedAsTheyAre()
    {
        // The client does not look inside the envelope: odd types reach the caller intact.
        m_rig->respond(
            "/student/feedback", ScriptedResponse::json(R"({"status":5,"data":"x","message":null})"));

        const QVariantMap result = run(*m_rig, authPostOp()).toMap();

        QCOMPARE(result.value("status").toLongLong(), 5);
        QCOMPARE(result.value("data").toString(), QStringLiteral("x"));
        // Uses contains because a JSON null converts to an invalid value, which could not be told
        // apart from a missing key by value alone.
        QVERIFY(result.contains("message"));
    }

    void transportFailureThrows_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<int>("drop");
        // The drop mode goes into the row as an int column and is cast back to the enum in the
        // test.
        const int before = int(ScriptedResponse::Drop::BeforeHeaders);
        const int midBody = int(ScriptedResponse::Drop::MidBody);
        QTest::newRow("guestPost closed before answering") << guestPostOp() << before;
        QTest::newRow("guestGet reset mid-body") << guestGetOp() << midBody;
        QTest::newRow("authPost closed before answering") << authPostOp() << before;
        QTest::newRow("authPost truncated body") << authPostOp() << midBody;
    }

    void transportFailureThrows()
    {
        QFETCH(Op, op);
        QFETCH(int, drop);
        // The body is long enough that dropping the connection mid-body leaves only part of the
        // payload.
        ScriptedResponse cut = ScriptedResponse::json(R"({"status":"success","data":[1,2,3,4,5,6,7,8]})");
        cut.drop = ScriptedResponse::Drop(drop);
        m_rig->respond(op.endpoint, cut);

        QVERIFY(failureOf(*m_rig, op));
    }

    void refusedConnectionThrows()
    {
        // The server is created and destroyed inside the lambda. That leaves a URL on a port where
        // nothing is listening any more, so the connection is refused.
        const QString deadBase = [] {
            TestHttpServer gone;
            return gone.url("/crm/api");
        }();
        bool thrown = false;
        try {
            // A standalone client on that dead base, not the rig's client.
            awaitTask(RestClient(deadBase).guestGet());
        } catch (const RestError &error) {
            thrown = true;
            QVERIFY(!error.message().isEmpty());
        }
        QVERIFY(thrown);
    }

    // A server that stops answering ends the call once the transfer has been idle for the
    // manager's limit (30 s in the app, made short here): a throw, or null for authGet.
    void stalledServerEndsInTheErrorPath_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<bool>("throws");
        QTest::newRow("guestPost") << guestPostOp() << true;
        QTest::newRow("guestGet") << guestGetOp() << true;
        QTest::newRow("authPost") << authPostOp() << true;
        QTest::newRow("authGet") << authGetOp() << false;
    }

    void stalledServerEndsInTheErrorPath()
    {
        QFETCH(Op, op);
        QFETCH(bool, throws);
        // Checks the 30 s default both in NetworkAccess and on the shared manager, which reports
        // milliseconds. The limit is then lowered to 300 ms, well below the server's 5 s delay.
        QCOMPARE(NetworkAccess::transferTimeout(), 30s);
        QCOMPARE(NetworkAccess::manager().transferTimeout(), 30000);
        ScriptedResponse stalled = ScriptedResponse::json(R"({"status":"success"})");
        stalled.delay = 5s;
        m_rig->respond(op.endpoint, stalled);
        NetworkAccess::setTransferTimeout(300ms);
        QElapsedTimer clock;
        clock.start();

        std::optional<QString> failure;
        QVariant value;
        try {
            value = run(*m_rig, op);
        } catch (const RestError &error) {
            failure = error.message();
        }
        // The default is restored before any check runs, because a failed QVERIFY returns early
        // and would leave the short timeout set for later tests.
        NetworkAccess::setTransferTimeout(NetworkAccess::defaultTransferTimeout);

        // The call must end in under 3 s, far less than the 5 s server delay. That shows the
        // timeout ended it, not the answer.
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(failure.has_value(), throws);
        QVERIFY(!value.isValid());
        // authGet does not throw. It returns null and prints a line starting with "Network request
        // error: ".
        if (!throws)
            QVERIFY(!m_rig->console.startingWith("Network request error: ").isEmpty());
    }

    void slowAndChunkedAnswersArriveWhole_data()
    {
        QTest::addColumn<bool>("chunked");
        QTest::newRow("Content-Length, dripping") << false;
        QTest::newRow("chunked, dripping") << true;
    }

    void slowAndChunkedAnswersArriveWhole()
    {
        QFETCH(bool, chunked);
        // The 41-byte body comes after a 300 ms wait, in 4-byte pieces every 15 ms: 11 pieces, the
        // last one byte long, over about 150 ms. It is sent either with Content-Length or with
        // chunked encoding, and the client must put the whole object back together.
        ScriptedResponse slow = ScriptedResponse::json(R"({"status":"success","data":["a","b","c"]})");
        slow.delay = 300ms;
        slow.pieceSize = 4;
        slow.pieceInterval = 15ms;
        slow.chunked = chunked;
        m_rig->respond("/student/feedback", slow);

        const QVariantMap result = run(*m_rig, authPostOp()).toMap();

        QCOMPARE(result.value("data").toList().size(), 3);
    }

    // A school answer is held in memory whole, so it has a cap: past it the request fails
    // like a transport error, whether the length was announced or the body just kept coming.
    void answersPastTheCapFailLikeTransportErrors_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("fails");
        // The body wraps the x's in [" and "], adding 4 bytes. cap x's therefore makes cap + 4
        // bytes, just past the cap, while 7 MiB plus 4 bytes is expected to get through.
        const int cap = int(ReplyLimit::schoolAnswer);
        QTest::newRow("7 MB, announced") << 7 * 1024 * 1024 << false << false;
        QTest::newRow("just past the cap, announced") << cap << false << true;
        QTest::newRow("just past the cap, chunked") << cap << true << true;
    }

    void answersPastTheCapFailLikeTransportErrors()
    {
        QFETCH(int, size);
        QFETCH(bool, chunked);
        QFETCH(bool, fails);
        ScriptedResponse big = ScriptedResponse::json("[\"" + QByteArray(size, 'x') + "\"]");
        big.chunked = chunked;
        m_rig->respond("/student/feedback", big);

        const std::optional<QString> failure = failureOf(*m_rig, authPostOp());

        QCOMPARE(failure.has_value(), fails);
        // The console line appears only when the cap stopped the answer.
        QCOMPARE(m_rig->console.has("School answer stopped: larger than"), fails);
    }

    // A client with a deadline fails like a transport error when the whole answer is not in
    // by then, even though bytes keep arriving within the inactivity limit.
    void aDeadlineBoundsTheWholeExchange()
    {
        // The 35-byte body comes in 2-byte pieces every 40 ms: 18 pieces, about 700 ms in all.
        // Bytes keep arriving well inside the inactivity limit, but the 150 ms deadline runs out
        // long before the end.
        ScriptedResponse dripping = ScriptedResponse::json(R"({"status":"success","data":[1,2,3]})");
        dripping.pieceSize = 2;
        dripping.pieceInterval = 40ms;
        m_rig->respond("/student/feedback", dripping);
        // withDeadline returns a new client; the rig's own client keeps no deadline.
        const RestClient bounded = m_rig->client().withDeadline(150ms);

        QVERIFY_THROWS_EXCEPTION(RestError, awaitTask(bounded.authPost("/student/feedback", {})));
        // The message gives the deadline in milliseconds as set.
        QVERIFY(m_rig->console.has("School answer stopped: no complete answer within 150 ms"));
    }

    // Nothing of one account rides along with the next: sign-out drops the school's cookies.
    void signOutForgetsTheSchoolsCookies()
    {
        ScriptedResponse signedIn = ScriptedResponse::json(R"({"status":"success"})");
        // The sign-in answer sets a session cookie, which the client sends back on its next
        // request to the same server.
        signedIn.headers << qMakePair(QByteArray("Set-Cookie"), QByteArray("session=ada-7; Path=/"));
        m_rig->respond("/sign-in", signedIn);
        m_rig->respond("/student/feedback", ScriptedResponse::json(R"({"status":"success"})"));
        run(*m_rig, guestPostOp());
        run(*m_rig, authPostOp());
        QCOMPARE(
            m_rig->requestsTo("/student/feedback").value(0).header("Cookie"), QByteArray("session=ada-7"));

        // After logout the same endpoint is called again. Only the second recorded request must
        // lack a Cookie header.
        awaitTask(RestClient::logout());
        run(*m_rig, authPostOp());

        QCOMPARE(m_rig->requestsTo("/student/feedback").size(), 2);
        QVERIFY(!m_rig->requestsTo("/student/feedback").value(1).hasHeader("Cookie"));
    }

    void currentUserBeforeSignInIsAllNull()
    {
        // init has already signed out, so every StoredUser field is nullopt and the token and role
        // getters agree.
        const StoredUser user = awaitTask(RestClient::getCurrentUser());
        QVERIFY(!user.email && !user.token && !user.role && !user.userId);
        QVERIFY(!awaitTask(RestClient::getCurrentToken()));
        QVERIFY(!awaitTask(RestClient::getRole()));
    }

    void storedUserReadsBack()
    {
        // Stores the role "parent" where other tests use "student", so the read-back shows the
        // role is kept as given.
        awaitTask(RestClient::storeUser("ada@example.org", "41", tokenA, "parent"));

        const StoredUser user = awaitTask(RestClient::getCurrentUser());
        QCOMPARE(user.email, std::optional<QString>("ada@example.org"));
        QCOMPARE(user.userId, std::optional<QString>("41"));
        QCOMPARE(user.token, std::optional<QString>(tokenA));
        QCOMPARE(user.role, std::optional<QString>("parent"));
        QCOMPARE(awaitTask(RestClient::getCurrentToken()), std::optional<QString>(tokenA));
        QCOMPARE(awaitTask(RestClient::getRole()), std::optional<QString>("parent"));
    }

    void logoutTwiceIsTrueTwiceAndEmptiesTheStore()
    {
        awaitTask(RestClient::storeUser("ada@example.org", "41", tokenA, "student"));

        // logout returns true even when nothing is stored any more.
        QVERIFY(awaitTask(RestClient::logout()));
        QVERIFY(awaitTask(RestClient::logout()));

        const StoredUser user = awaitTask(RestClient::getCurrentUser());
        QVERIFY(!user.email && !user.token && !user.role && !user.userId);
    }

    void tokenIsKeptWhereOnlyTheUserCanReadIt()
    {
        awaitTask(RestClient::storeUser("ada@example.org", "41", tokenA, "student"));

        // The preferences store holds the other three values, never the token.
        QSettings preferences(QStringLiteral("Kestrune"), QStringLiteral("kestrune-desktop"));
        QCOMPARE(preferences.value("email").toString(), QStringLiteral("ada@example.org"));
        QCOMPARE(preferences.value("user_id").toString(), QStringLiteral("41"));
        QCOMPARE(preferences.value("role").toString(), QStringLiteral("student"));
        QVERIFY(!preferences.contains("token"));
        // Also reads the raw settings file, so the token cannot be sitting under some other key.
        QFile preferencesFile(preferences.fileName());
        QVERIFY(preferencesFile.open(QIODevice::ReadOnly));
        QVERIFY(!preferencesFile.readAll().contains(tokenA.toUtf8()));

        // Tests have no keyring, so the token is in the private file.
        QFile tokenFile(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/token");
        QVERIFY(tokenFile.exists());
        // Once the ReadUser and WriteUser bits are masked out, only owner read and write may
        // remain: no group or other permissions.
        QCOMPARE(tokenFile.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
            QFile::ReadOwner | QFile::WriteOwner);

        awaitTask(RestClient::logout());
        // Signing out deletes the token file.
        QVERIFY(!tokenFile.exists());
    }

    void defaultClientUsesTheConfiguredBaseUrl()
    {
        // A client built without a base uses the configured base URL, which the rig points at its
        // own server.
        QCOMPARE(RestClient().baseUrl(), AppSettings::instance().baseUrl);
        QCOMPARE(RestClient().baseUrl(), m_rig->baseUrl());
    }

    void noticesPrintAndShow()
    {
        // Each notice both prints a prefixed line and emits Notices::shown with the kind as the
        // first argument and the text as the second.
        QSignalSpy shown(Notices::instance(), &Notices::shown);

        RestClient::error("Could not load");
        RestClient::success("Saved");

        QCOMPARE(m_rig->console.lines(), (QStringList { "ERROR: Could not load", "SUCCESS: Saved" }));
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[0][0].value<Notices::Kind>(), Notices::Error);
        QCOMPARE(shown[1][1].toString(), QStringLiteral("Saved"));
    }

    // Last: looks back at everything this run printed.
    void consoleNamesTheTokenStoreOnceAndNeverTheToken()
    {
        // Reads the token once more so a token read after every other test is covered by the check
        // too.
        awaitTask(RestClient::getCurrentToken());
        const QStringList all = m_wholeRun + m_rig->console.lines();
        int storeLines = 0;
        for (const QString &line : all) {
            QVERIFY2(!line.contains(tokenA) && !line.contains(tokenB), qPrintable(line));
            storeLines += line.startsWith("Token store: ") ? 1 : 0;
        }
        // Exactly one "Token store: " line across the whole run means the store is announced once
        // per process, not once per call or per test.
        QCOMPARE(storeLines, 1);
    }

private:
    // Rebuilt in init and destroyed in cleanup for every test.
    std::unique_ptr<ApiTestRig> m_rig;
    // Console lines collected from every finished test, for the last test to inspect.
    QStringList m_wholeRun;
};

// Runs with a QCoreApplication, with no GUI objects.
QTEST_GUILESS_MAIN(tst_RestClient)
#include "tst_RestClient.moc"
