// Redirects against two loopback origins: the school's requests and the tutor's follow a
// redirect within their origin, and nothing that carries a credential or a body is
// followed to another one.
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "TestHome.h"

#include "Library/RestClient.h"
#include "Student/Tutor/TutorServices.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

namespace {

// Kind picks the client that sends: an authenticated read or write, a guest sign-in, a keyed chat
// post or a photo upload; Target picks where the redirect points.
enum class Kind { Read, Event, SignIn, Chat, Upload };
enum class Target { SameOrigin, OtherPort, OtherHost };

// Served at every landing path on both servers, so a kind's call can succeed wherever the redirect
// leads.
const QByteArray landingBody = R"({"status":"success","url":"http://127.0.0.1/p.png","choices":[]})";
const QString token = QStringLiteral("tok-redirect-31f7");
const QByteArray chatKey = "sk-chat-9b2e";

// The school's own path of each kind of request.
QString firstPath(Kind kind)
{
    // Chat and Upload paths are used as they stand because those clients are given full URLs
    // ending in "/chat" and "/upload" in send().
    switch (kind) {
    case Kind::Read:
        return ApiTestRig::path(QStringLiteral("/student/subject-list"));
    case Kind::Event:
        return ApiTestRig::path(QStringLiteral("/student/activity/add"));
    case Kind::SignIn:
        return ApiTestRig::path(QStringLiteral("/sign-in"));
    case Kind::Chat:
        return QStringLiteral("/chat");
    case Kind::Upload:
        return QStringLiteral("/upload");
    }
    // Reached only for a value outside the enum.
    return {};
}

} // namespace

// Needed so the enums can be data columns read by QFETCH.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Target)

class tst_Redirects : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestHome::identify(); }

    void redirectsStayWithinTheOrigin_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<Target>("target");
        const QList<QPair<const char *, Kind>> kinds { { "read", Kind::Read }, { "event", Kind::Event },
            { "sign-in", Kind::SignIn }, { "chat", Kind::Chat }, { "photo upload", Kind::Upload } };
        const QList<QPair<const char *, Target>> targets { { "same origin", Target::SameOrigin },
            { "other port", Target::OtherPort }, { "other host", Target::OtherHost } };
        // Five kinds, three statuses and three targets give 45 rows, named like "chat, 307, other
        // host".
        for (const auto &[kindName, kind] : kinds)
            for (const int status : { 302, 307, 308 })
                for (const auto &[targetName, target] : targets)
                    QTest::addRow("%s, %d, %s", kindName, status, targetName) << kind << status << target;
    }

    void redirectsStayWithinTheOrigin()
    {
        QFETCH(Kind, kind);
        QFETCH(int, status);
        QFETCH(Target, target);
        ApiTestRig rig;
        // A second loopback server on its own port serves as the OtherPort target.
        TestHttpServer other;
        // The stored token is what authGet and authPost send as the bearer credential checked
        // below.
        awaitTask(RestClient::storeUser(
            QStringLiteral("ada@school.test"), QStringLiteral("41"), token, QStringLiteral("student")));
        const QString landing = [&] {
            switch (target) {
            case Target::SameOrigin:
                return rig.server.url(QStringLiteral("/landing"));
            case Target::OtherPort:
                return other.url(QStringLiteral("/elsewhere"));
            case Target::OtherHost:
                // Same machine and port as the rig's server but another host name, so only the
                // host makes the origin differ.
                return QStringLiteral("http://localhost:%1/elsewhere").arg(rig.server.port());
            }
            return QString();
        }();
        ScriptedResponse redirect;
        redirect.status = status;
        redirect.headers << qMakePair(QByteArray("Location"), landing.toUtf8());
        // Only the kind's first path redirects; the landing paths answer on both servers, so a
        // request misses them only if the client refuses the redirect.
        rig.server.respond(firstPath(kind), redirect);
        for (const QString &path : { QStringLiteral("/landing"), QStringLiteral("/elsewhere") }) {
            rig.server.respond(path, ScriptedResponse::json(landingBody));
            other.respond(path, ScriptedResponse::json(landingBody));
        }

        bool followed = send(kind, rig);
        QList<RecordedRequest> landed = rig.server.requestsTo(QStringLiteral("/landing"));
        QList<RecordedRequest> elsewhere
            = other.requests() + rig.server.requestsTo(QStringLiteral("/elsewhere"));
        if (kind == Kind::Read) {
            // A failed read falls back to the response cache, whose own fetch is a plain GET
            // without the token: the read itself went on only if the token arrived.
            const auto withToken
                = [](const RecordedRequest &request) { return request.hasHeader("Authorization"); };
            // For example, a read redirected by 302 to another host never sends its token there,
            // so followed ends false even if the cache's plain GET landed.
            followed = std::any_of(landed.cbegin(), landed.cend(), withToken)
                || std::any_of(elsewhere.cbegin(), elsewhere.cend(), withToken);
        }

        // A 307 or 308 asks for a write's body again: a write is sent once, so such a
        // redirect is followed nowhere, not even within the origin.
        if (kind != Kind::Read && status != 302) {
            QVERIFY(!followed);
            QCOMPARE(landed.size() + elsewhere.size(), 0);
            return;
        }
        // Reads under any status and writes under 302 reach here; they are followed exactly when
        // the target is the same origin.
        QCOMPARE(followed, target == Target::SameOrigin);
        if (target == Target::SameOrigin) {
            // Within the origin the request goes on as it was, credentials and body included.
            const RecordedRequest arrived = landed.value(0);
            // Only the read and the event carry the stored bearer token; the other kinds'
            // credentials are not checked here.
            if (kind == Kind::Read || kind == Kind::Event)
                QCOMPARE(arrived.header("Authorization"), "Bearer " + token.toUtf8());
            return;
        }
        // Anything that did reach another origin, such as the read's cache fetch, must come
        // without Authorization and without a body.
        for (const RecordedRequest &request : std::as_const(elsewhere)) {
            QVERIFY2(!request.hasHeader("Authorization"), request.header("Authorization").constData());
            QVERIFY(request.body.isEmpty());
        }
        const QUrl to(landing);
        const QString origin = QStringLiteral("http://%1:%2").arg(to.host()).arg(to.port());
        const QStringList refusals = rig.console.startingWith(QStringLiteral("Redirect from "));
        QVERIFY2(!refusals.isEmpty() && refusals.constFirst().endsWith(QStringLiteral("refused: ") + origin),
            qPrintable(rig.console.lines().join(u'\n')));
    }

private:
    // Sends one request of `kind` to the rig's server; true when its answer came from the
    // landing page.
    static bool send(Kind kind, const ApiTestRig &rig)
    {
        // Each branch turns its result into a bool: a valid QVariant, a 200 status or a present
        // value; an exception counts as not followed.
        const RestClient client = rig.client();
        const TutorTimeouts timeouts {};
        try {
            switch (kind) {
            case Kind::Read:
                return awaitTask(client.authGet(QStringLiteral("/student/subject-list"))).isValid();
            case Kind::Event:
                return awaitTask(client.authPost(QStringLiteral("/student/activity/add"),
                                     { { QStringLiteral("key"), QStringLiteral("x") } }))
                    .isValid();
            case Kind::SignIn:
                return awaitTask(
                    client.guestPost({ { QStringLiteral("email"), QStringLiteral("ada@school.test") },
                        { QStringLiteral("password"), QStringLiteral("secret-pw") } }))
                    .isValid();
            case Kind::Chat: {
                HttpChatClient chat(
                    rig.server.url(QStringLiteral("/chat")), QString::fromLatin1(chatKey), timeouts);
                return awaitTask(chat.post(R"({"messages":[]})")).status == 200;
            }
            case Kind::Upload: {
                // The folder and the photo in it are removed when this scope ends, after the
                // upload has been awaited.
                QTemporaryDir folder;
                QFile photo(folder.filePath(QStringLiteral("photo.jpg")));
                if (!photo.open(QIODevice::WriteOnly) || photo.write("jpeg bytes") < 0)
                    return false;
                photo.close();
                HttpImageUploader uploader(rig.server.url(QStringLiteral("/upload")), timeouts);
                return awaitTask(uploader.upload(photo.fileName())).has_value();
            }
            }
        } catch (const std::exception &) {
            return false;
        }
        return false;
    }
};

QTEST_GUILESS_MAIN(tst_Redirects)
#include "tst_Redirects.moc"
