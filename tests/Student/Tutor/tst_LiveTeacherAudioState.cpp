/*
 * Tests drive the tutor screen's state object, LiveTeacherAudioState, against a TestHttpServer on
 * loopback that plays both the chat completion service and the image upload endpoint. A scripted
 * recogniser and a scripted speech engine stand in for voice, and a FakePicker stands in for the
 * photo chooser. Each slot builds a fresh tutor with makeTutor and reads the conversation back as
 * "sender:text" strings. init re-scripts the shared server and clears the shared recorders before
 * every slot, so one slot's replies or leftovers never reach the next. Checks cover exact request
 * bodies against fixture files, snack bar signals, console lines, time limits and recogniser
 * calls. Slots that need the real PocketSphinxRecognizer skip when its model is absent.
 */
#include "AwaitTask.h"
#include "ConsoleCapture.h"
#include "FailingSoundInput.h"
#include "FakeVoice.h"
#include "RecordedSoundInput.h"
#include "Service/PocketSphinxRecognizer.h"
#include "Student/Tutor/LiveTeacherAudioState.h"
#include "Student/Tutor/TutorChatApi.h"
#include "TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString chatPath = QStringLiteral("/v1/chat/completions");
const QString uploadPath = QStringLiteral("/crm/api/upload_temp_image");
// A made-up key; answers() checks that no console line ever contains it, and the upload test
// checks that it is sent only to the chat path.
const QByteArray key = "sk-test-not-real";
// The address every good upload reply hands back; photo questions must carry it as their imageUrl.
const QString photoUrl = QStringLiteral("https://uploads.example.test/tmp/photo-1.png");

// Reads a request body the tests compare byte for byte. A missing file aborts the whole run
// through qFatal rather than failing a single slot.
QByteArray fixture(const char *name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("fixtures/") + QString::fromLatin1(name)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return file.readAll();
}

// Wraps a raw JSON value as the assistant message's content. The caller supplies the quoting:
// completion("null") gives a null content, and completion("\"fine\"") gives the string fine.
QByteArray completion(const QByteArray &contentJson)
{
    return "{\"id\":\"chatcmpl-1\",\"object\":\"chat.completion\",\"choices\":[{\"index\":0,\"message\":{"
           "\"role\":\"assistant\",\"content\":"
        + contentJson + "},\"finish_reason\":\"stop\"}]}";
}

// Hands out one file, or nothing (a cancelled pick).
class FakePicker : public ImagePicker {
public:
    // Left empty, pick() returns no file, which the tutor treats as a cancelled pick.
    std::optional<QString> file;
    // Counts the calls to pick(), so a test can prove that the camera path never opens the file
    // dialog.
    int asked = 0;
    QCoro::Task<std::optional<QString>> pick() override
    {
        ++asked;
        co_return file;
    }
};

// Takes one request as a slow line would, a piece every 100 ms, then answers 200 with
// `answer`: an upload that keeps moving, but takes seconds in all.
class SlowReceiver : public QObject {
public:
    // Listens on an ephemeral loopback port and serves only the socket of the latest connection.
    // Each 100 ms tick takes at most bytesPerTick bytes, so 512 KiB per tick moves a 16 MiB body
    // in about 32 ticks, or 3.2 s.
    SlowReceiver(QByteArray answer, qint64 bytesPerTick) : m_answer(std::move(answer)), m_piece(bytesPerTick)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            m_socket = m_server.nextPendingConnection();
            // Capping Qt's read buffer stops the socket from draining the OS buffers ahead of the
            // ticks, so the sender really feels a slow line and does not just see its data vanish
            // into memory.
            m_socket->setReadBufferSize(m_piece);
            m_tick.start(100);
        });
        connect(&m_tick, &QTimer::timeout, this, [this] { take(); });
    }
    // Valid only after listen() in the constructor has picked the port.
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/upload").arg(m_server.serverPort()); }
    // Set once the whole request has arrived and the 200 reply has been written. The test polls it
    // because the upload can take seconds.
    bool answered = false;
    // Counts every tick, including those that found no new bytes; more than 10 ticks means the
    // transfer took over a second.
    int ticks = 0;

private:
    // Appends one piece and then checks whether the request is complete. With no blank line yet,
    // the headers are unfinished and it waits. Otherwise it finds Content-Length
    // case-insensitively by searching a lowercased copy, where 15 is the length of
    // "content-length:". The body counts as complete once the bytes past the four-byte header
    // terminator reach that length. Only then does ticking stop and the answer go out, so the
    // client's send phase lasts the whole slow transfer.
    void take()
    {
        ++ticks;
        m_request += m_socket->read(m_piece);
        const qsizetype headerEnd = m_request.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        const qsizetype at = m_request.toLower().indexOf("content-length:");
        const qint64 length
            = m_request.mid(at + 15, m_request.indexOf("\r\n", at) - at - 15).trimmed().toLongLong();
        if (m_request.size() - headerEnd - 4 < length)
            return;
        m_tick.stop();
        m_socket->write(
            "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: "
            + QByteArray::number(m_answer.size()) + "\r\n\r\n" + m_answer);
        answered = true;
    }

    QTcpServer m_server;
    QTcpSocket *m_socket = nullptr;
    QTimer m_tick;
    QByteArray m_request;
    QByteArray m_answer;
    qint64 m_piece;
};

} // namespace

// Declaring these as metatypes lets them serve as QTest data columns and pass through QFETCH.
Q_DECLARE_METATYPE(ScriptedResponse)
Q_DECLARE_METATYPE(FailingSoundInput::Fault)

// The tutor conversation against a chat service and an upload endpoint on loopback.
class TestLiveTeacherAudioState : public QObject {
    Q_OBJECT
private:
    // One server for all slots. init replaces its scripted replies and clears its recorded
    // requests before each slot.
    TestHttpServer server;
    // Holds the fake photo and, in one slot, a 16 MiB file; the folder is removed when the test
    // object goes.
    QTemporaryDir folder;
    QString photoPath;
    // The third value is the receive limit that the error messages below quote as 0.5 s.
    // boundedExchanges narrows total to 1.5 s on a copy of this value.
    TutorTimeouts shortTimeouts { 1000ms, 1000ms, 500ms, 90000ms };

    // Shared by every tutor and outliving each one; its session number lets tests send events
    // tagged with an earlier session.
    ScriptedRecognizer recognizer;
    // Filled by ScriptedSpeechEngine with each utterance the tutor reads aloud, including its
    // language and pitch.
    QList<ScriptedSpeechEngine::Spoken> spoken;
    // Incremented by the scripted engine whenever speech is stopped.
    int speechStops = 0;

    // Wires a tutor to the shared recogniser, the recording speech engine, the loopback chat and
    // upload paths, and a picker that returns the test photo. The empty default timeouts take
    // TutorTimeouts' own values. firstFrameDrawn adds the greeting, so every tutor starts with one
    // message, and one answered question brings the count to 3.
    std::unique_ptr<LiveTeacherAudioState> makeTutor(TutorTimeouts timeouts = {})
    {
        auto tutor = std::make_unique<LiveTeacherAudioState>();
        tutor->setSpeechRecognizer(&recognizer);
        tutor->setSpeechEngine(std::make_unique<ScriptedSpeechEngine>(&spoken, &speechStops));
        tutor->setChatClient(
            std::make_shared<HttpChatClient>(server.url(chatPath), QString::fromLatin1(key), timeouts));
        tutor->setImageUploader(std::make_shared<HttpImageUploader>(server.url(uploadPath), timeouts));
        auto picker = std::make_shared<FakePicker>();
        picker->file = photoPath;
        tutor->setImagePicker(picker);
        tutor->firstFrameDrawn();
        return tutor;
    }

    // Flattens each record to "sender:text", for example "bot:The answer is $x = 5$.", so whole
    // conversations compare as string lists.
    static QStringList texts(LiveTeacherAudioState &tutor)
    {
        QStringList list;
        for (const QVariant &record : tutor.messages()->records())
            list << record.toMap().value(QStringLiteral("sender")).toString() + u':'
                    + record.toMap().value(QStringLiteral("text")).toString();
        return list;
    }

private slots:
    // Writes the small fake picture that the default picker returns; photoQuestionIsSentExactly
    // compares the uploaded bytes with these exactly.
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        photoPath = folder.filePath(QStringLiteral("photo-1.png"));
        QFile photo(photoPath);
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("\x89PNG fake picture bytes");
    }

    // The chat reply's content carries leading and trailing spaces, and tests expect them trimmed
    // in the bot message.
    void init()
    {
        // A question lost on its way in one test would wait in the outbox of the next.
        QFile::remove(TutorOutbox::forCurrentAccount()->filePath());
        spoken.clear();
        speechStops = 0;
        recognizer.calls.clear();
        recognizer.isAvailable = true;
        server.clearRequests();
        server.respond(chatPath, ScriptedResponse::json(completion("\"  The answer is $x = 5$.  \"")));
        server.respond(uploadPath, ScriptedResponse::json("{\"url\":\"" + photoUrl.toUtf8() + "\"}"));
    }

    // makeTutor has already called firstFrameDrawn once, so this second call checks that the
    // greeting is not added again and that it needs no request.
    void greetingOnce()
    {
        auto tutor = makeTutor();
        tutor->firstFrameDrawn();
        QCOMPARE(texts(*tutor),
            QStringList {
                "bot:Hello! I'm Lumeno, your digital teacher assistant. How can I help you today?" });
        QCOMPARE(server.requestCount(), 0);
    }

    // The text is trimmed at both ends while the inner newline and quotes are kept. The input box
    // empties at once, and waiting holds until the answer lands. The body must match the fixture
    // byte for byte, carry the bearer key, and send no cookie.
    void typedQuestionIsSentExactly()
    {
        auto tutor = makeTutor();
        QSignalSpy answered(tutor.get(), &LiveTeacherAudioState::answered);
        tutor->setInputText(QStringLiteral("  What is \"x\" in 2x = 10?\nShow the steps.\n "));
        tutor->sendText();
        QCOMPARE(tutor->inputText(), QString());
        QVERIFY(tutor->waiting());
        QTRY_COMPARE(tutor->messages()->count(), 3);
        QVERIFY(!tutor->waiting());
        QCOMPARE(texts(*tutor).mid(1),
            (QStringList {
                "user:What is \"x\" in 2x = 10?\nShow the steps.", "bot:The answer is $x = 5$." }));
        QCOMPARE(answered.size(), 1);

        const QList<RecordedRequest> sent = server.requestsTo(chatPath);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().method, QByteArray("POST"));
        QCOMPARE(sent.first().body, fixture("tutor_text_request.json"));
        QCOMPARE(sent.first().header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(sent.first().header("Authorization"), "Bearer " + key);
        QVERIFY(!sent.first().hasHeader("Cookie"));
    }

    // Without a key the student is told so at once, and nothing goes out or waits for later.
    void withoutAKeyTheTutorIsNotSetUp()
    {
        auto tutor = makeTutor();
        tutor->setChatClient(
            std::make_shared<HttpChatClient>(server.url(chatPath), QString(), shortTimeouts));
        server.clearRequests();
        tutor->setInputText(QStringLiteral("What is 2 + 2?"));
        tutor->sendText();
        QVERIFY(!tutor->waiting());
        tutor->pickImageWithQuery(QStringLiteral("and this?"));
        const QString notSetUp
            = QStringLiteral("bot:") + LiveTeacherAudioState::tr(LiveTeacherAudioState::notSetUp);
        QCOMPARE(texts(*tutor).mid(1), (QStringList { "user:What is 2 + 2?", notSetUp, notSetUp }));
        // Gives any stray request time to reach the server before the count is checked.
        QTest::qWait(200);
        QCOMPARE(server.requestCount(), 0);
    }

    // The second body equals the single-question fixture, so the first exchange is not included in
    // what is sent.
    void secondQuestionCarriesNoHistory()
    {
        auto tutor = makeTutor();
        tutor->setInputText(QStringLiteral("first question"));
        tutor->sendText();
        QTRY_COMPARE(tutor->messages()->count(), 3);
        tutor->setInputText(QStringLiteral("What is \"x\" in 2x = 10?\nShow the steps."));
        tutor->sendText();
        QTRY_COMPARE(tutor->messages()->count(), 5);
        const QList<RecordedRequest> sent = server.requestsTo(chatPath);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.at(1).body, fixture("tutor_text_request.json"));
    }

    // Whitespace-only input is left exactly as typed and nothing is added or sent.
    void blankInputIsNeitherSentNorCleared()
    {
        auto tutor = makeTutor();
        tutor->setInputText(QStringLiteral(" \n\t "));
        tutor->sendText();
        QTest::qWait(100);
        QCOMPARE(tutor->inputText(), QStringLiteral(" \n\t "));
        QCOMPARE(tutor->messages()->count(), 1);
        QVERIFY(!tutor->waiting());
        QCOMPARE(server.requestCount(), 0);
    }

    // A 200 reply whose message content is missing, null, not text, or whose body is empty
    // produces a "No response" bubble. A reply with no choices, a non-JSON page, an error status
    // or a dropped connection fails the question instead, and the row's answer is empty.
    void answers_data()
    {
        QTest::addColumn<ScriptedResponse>("reply");
        QTest::addColumn<QString>("answer"); // empty: the question fails

        QTest::newRow("null content") << ScriptedResponse::json(completion("null")) << "No response";
        QTest::newRow("message without content")
            << ScriptedResponse::json("{\"choices\":[{\"message\":{\"role\":\"assistant\"}}]}")
            << "No response";
        QTest::newRow("content not text") << ScriptedResponse::json(completion("42")) << "No response";
        QTest::newRow("empty body") << ScriptedResponse::json("") << "No response";
        QTest::newRow("no choices") << ScriptedResponse::json("{\"choices\":[]}") << "";
        QTest::newRow("not JSON") << ScriptedResponse::html("<html>busy</html>") << "";
        QTest::newRow("error status")
            << ScriptedResponse::json("{\"error\":{\"message\":\"Incorrect API key\"}}", 401) << "";
        QTest::newRow("dropped") << ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders) << "";
    }

    // On failure the question stays the last message with no bot bubble, one snack shows the
    // generic error, and exactly one "error: " line is logged. Whatever the row, the key must not
    // appear in any console line.
    void answers()
    {
        QFETCH(ScriptedResponse, reply);
        QFETCH(QString, answer);
        server.respond(chatPath, reply);
        ConsoleCapture console;
        auto tutor = makeTutor();
        QSignalSpy snack(tutor.get(), &LiveTeacherAudioState::snackBar);
        tutor->setInputText(QStringLiteral("Why?"));
        tutor->sendText();
        if (!answer.isEmpty()) {
            QTRY_COMPARE(tutor->messages()->count(), 3);
            QCOMPARE(texts(*tutor).last(), QStringLiteral("bot:") + answer);
            QCOMPARE(snack.size(), 0);
        } else {
            QTRY_COMPARE(snack.size(), 1);
            QCOMPARE(snack.first().at(0).toString(),
                QStringLiteral("Error: Unable to get response. Please try again."));
            QCOMPARE(texts(*tutor).last(), QStringLiteral("user:Why?"));
            QCOMPARE(console.startingWith(QStringLiteral("error: ")).size(), 1);
        }
        QVERIFY(!tutor->waiting());
        for (const QString &line : console.lines())
            QVERIFY2(!line.contains(QString::fromLatin1(key)), qPrintable(line));
    }

    // The reply is held for 5 s against a 0.5 s receive limit. The snack arriving within 2.5 s
    // shows that the limit, not the delay, ends the exchange.
    void stalledAnswerTimesOut()
    {
        ScriptedResponse slow = ScriptedResponse::json(completion("\"late\""));
        slow.delay = 5s;
        server.respond(chatPath, slow);
        ConsoleCapture console;
        auto tutor = makeTutor(shortTimeouts);
        QSignalSpy snack(tutor.get(), &LiveTeacherAudioState::snackBar);
        QElapsedTimer clock;
        clock.start();
        tutor->setInputText(QStringLiteral("Why?"));
        tutor->sendText();
        QTRY_COMPARE_WITH_TIMEOUT(snack.size(), 1, 3000);
        QVERIFY(clock.elapsed() < 2500);
        QVERIFY(!tutor->waiting());
        QCOMPARE(console.startingWith(QStringLiteral("error: Receive time-out")).size(), 1);
    }

    // Past a bound (the answer's size, the whole exchange's deadline) a question fails like
    // a lost connection, with a console line.
    void boundedExchanges_data()
    {
        QTest::addColumn<bool>("photo");
        QTest::addColumn<ScriptedResponse>("chat");
        QTest::addColumn<ScriptedResponse>("upload");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<QString>("console");

        const ScriptedResponse goodUpload = ScriptedResponse::json("{\"url\":\"" + photoUrl.toUtf8() + "\"}");
        const ScriptedResponse goodChat = ScriptedResponse::json(completion("\"fine\""));
        const QString textFailed = QStringLiteral("Error: Unable to get response. Please try again.");
        // About 300 content bytes at 10 bytes per 100 ms take 3 s. No gap reaches the 0.5 s
        // receive limit, so only the 1.5 s deadline can stop it.
        ScriptedResponse trickle = ScriptedResponse::json(completion("\"" + QByteArray(300, 'a') + "\""));
        trickle.pieceSize = 10;
        trickle.pieceInterval = 100ms; // never a gap of 0.5 s, but 3 s in all

        // The content alone is one byte over 1048576, so the chat size bound rejects it.
        QTest::newRow("chat answer over 1 MB")
            << false << ScriptedResponse::json(completion("\"" + QByteArray(1024 * 1024 + 1, 'a') + "\""))
            << goodUpload << textFailed << "Tutor exchange stopped: Answer too large (over 1048576 bytes)";
        QTest::newRow("chat answer past the deadline") << false << trickle << goodUpload << textFailed
                                                       << "Tutor exchange stopped: Deadline passed (1.5 s)";
        // The 64 KiB pad alone fills 65536 bytes, and the url and JSON framing push the upload
        // reply past the upload bound.
        QTest::newRow("upload reply over 64 KB")
            << true << goodChat
            << ScriptedResponse::json(
                   "{\"url\":\"" + photoUrl.toUtf8() + "\",\"pad\":\"" + QByteArray(64 * 1024, 'p') + "\"}")
            << "Failed to upload image. Please try again."
            << "Tutor exchange stopped: Answer too large (over 65536 bytes)";
    }

    // The deadline is cut to 1.5 s. A photo row goes through the sheet and the file picker, and a
    // text row is typed. Either way, both the waiting and processingImage flags must be down after
    // the single snack.
    void boundedExchanges()
    {
        QFETCH(bool, photo);
        QFETCH(ScriptedResponse, chat);
        QFETCH(ScriptedResponse, upload);
        QFETCH(QString, snack);
        QFETCH(QString, console);
        server.respond(chatPath, chat);
        server.respond(uploadPath, upload);
        ConsoleCapture lines;
        TutorTimeouts timeouts = shortTimeouts;
        timeouts.total = 1500ms;
        auto tutor = makeTutor(timeouts);
        QSignalSpy snacks(tutor.get(), &LiveTeacherAudioState::snackBar);
        if (photo) {
            tutor->pickImageWithQuery(QStringLiteral("Solve this"));
            tutor->getImage(0);
        } else {
            tutor->setInputText(QStringLiteral("Why?"));
            tutor->sendText();
        }
        QTRY_COMPARE_WITH_TIMEOUT(snacks.size(), 1, 5000);
        QCOMPARE(snacks.first().at(0).toString(), snack);
        QCOMPARE(lines.startingWith(console).size(), 1);
        QVERIFY(!tutor->waiting());
        QVERIFY(!tutor->processingImage());
    }

    // The handler delays only the slow question by 800 ms, so both requests are in flight
    // together. Answers are appended in arrival order, not question order, and the first arrival
    // already clears waiting. Resetting the handler at the end keeps it away from the shared
    // server's later slots.
    void answersInAnotherOrder()
    {
        server.setHandler([](const RecordedRequest &request) {
            const bool slow = request.body.contains("slow question");
            ScriptedResponse reply
                = ScriptedResponse::json(completion(slow ? "\"slow answer\"" : "\"fast answer\""));
            reply.delay = slow ? 800ms : 0ms;
            return reply;
        });
        auto tutor = makeTutor();
        // Scripted paths win over the handler, so this test talks to a path of its own.
        tutor->setChatClient(std::make_shared<HttpChatClient>(
            server.url(QStringLiteral("/v1/other")), QString::fromLatin1(key), TutorTimeouts {}));
        tutor->setInputText(QStringLiteral("slow question"));
        tutor->sendText();
        tutor->setInputText(QStringLiteral("fast question"));
        tutor->sendText();
        QTRY_COMPARE(tutor->messages()->count(), 4);
        QVERIFY(!tutor->waiting()); // the first answer to arrive clears waiting
        QTRY_COMPARE(tutor->messages()->count(), 5);
        QCOMPARE(texts(*tutor).mid(1),
            (QStringList {
                "user:slow question", "user:fast question", "bot:fast answer", "bot:slow answer" }));
        server.setHandler({});
    }

    // The system prompt is compared to the character: lines indented by 22 spaces, 20 trailing
    // spaces, and the quotation marks given as UTF-8 bytes decoded with fromUtf8.
    void formatLaTeXIsExact()
    {
        const QString spaces22(22, u' ');
        const QString expected = spaces22
            + "You are a Teacher from Velmora on the South African CAPS (Curriculum and Assessment Policy "
              "Statement). "
              "Your name is Lumeno. Format responses using markdown for text and specific placeholders for "
              "LaTeX "
              "expressions:\n"
            + spaces22
            + QString::fromUtf8(
                "- If a topic is not part of the CAPS curriculum, politely say: \xE2\x80\x9CThis topic "
                "is not covered in your CAPS curriculum.\xE2\x80\x9D\n")
            + spaces22 + "- Inline LaTeX Use : `$ ... $`\n" + spaces22 + "- Block LaTeX Use : `$$ ... $$`\n"
            + spaces22 + "Avoid using dollar signs (`$`) in LaTeX expressions.\n" + QString(20, u' ');
        QCOMPARE(TutorChatApi::formatLaTeX(), expected);
    }

    // pickImageWithQuery only opens the source sheet, and getImage(0) starts the file pick.
    // processingImageChanged fires once for the upload and once when it ends. Unlike sendText, the
    // input text is kept. The upload is multipart with one file part named image, carrying the
    // file's base name and raw bytes, no other fields and no Authorization header. Only the chat
    // request carries the key.
    void photoQuestionIsSentExactly()
    {
        auto tutor = makeTutor();
        QSignalSpy processing(tutor.get(), &LiveTeacherAudioState::processingImageChanged);
        QSignalSpy sheet(tutor.get(), &LiveTeacherAudioState::imageSourceRequested);
        tutor->setInputText(QStringLiteral("Solve this, please"));
        tutor->pickImageWithQuery(tutor->inputText().trimmed());
        QCOMPARE(sheet.size(), 1);
        QVERIFY(!tutor->waiting()); // nothing is asked while the sheet is open
        tutor->getImage(0);
        QTRY_COMPARE(tutor->messages()->count(), 3);
        QCOMPARE(processing.size(), 2); // shown for the upload, then closed
        QCOMPARE(tutor->inputText(), QStringLiteral("Solve this, please")); // not cleared
        const QVariantMap question = tutor->messages()->records().at(1).toMap();
        QCOMPARE(question.value("imageUrl").toString(), photoUrl);
        QCOMPARE(question.value("text").toString(), QStringLiteral("Solve this, please"));
        QCOMPARE(texts(*tutor).last(), QStringLiteral("bot:The answer is $x = 5$."));

        const QList<RecordedRequest> uploads = server.requestsTo(uploadPath);
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads.first().files.size(), 1);
        QCOMPARE(uploads.first().files.first().name, QStringLiteral("image"));
        QCOMPARE(uploads.first().files.first().filename, QStringLiteral("photo-1.png"));
        QCOMPARE(uploads.first().files.first().contentType, QByteArray("application/octet-stream"));
        QCOMPARE(uploads.first().files.first().bytes, QByteArray("\x89PNG fake picture bytes"));
        QVERIFY(uploads.first().fields.isEmpty());
        QVERIFY(!uploads.first().hasHeader("Authorization"));
        QVERIFY(!uploads.first().hasHeader("Cookie"));

        const QList<RecordedRequest> asked = server.requestsTo(chatPath);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().body, fixture("tutor_image_request.json"));
        QCOMPARE(asked.first().header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(asked.first().header("Authorization"), "Bearer " + key);
    }

    // The send limit measures a stall, not the whole upload: a large photo on a slow line
    // takes longer than the limit and still goes through.
    void slowButSteadyUploadGoesThrough()
    {
        // At 512 KiB per 100 ms tick, the 16 MiB photo needs about 32 ticks, or 3.2 s, which is
        // well past the 1 s limit on sending.
        SlowReceiver receiver("{\"url\":\"" + photoUrl.toUtf8() + "\"}", 512 * 1024);
        const QString bigPhoto = folder.filePath(QStringLiteral("big.png"));
        QFile file(bigPhoto);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(16 * 1024 * 1024, 'p'));
        file.close();
        // A send limit of 1 s; the answer may take its usual time once the request is out.
        const TutorTimeouts timeouts { 1000ms, 1000ms, 20000ms, 90000ms };
        auto tutor = makeTutor(timeouts);
        // Only the uploader points at the slow receiver; chat still uses the loopback server's
        // scripted answer.
        tutor->setImageUploader(std::make_shared<HttpImageUploader>(receiver.url(), timeouts));
        auto picker = std::make_shared<FakePicker>();
        picker->file = bigPhoto;
        tutor->setImagePicker(picker);
        QSignalSpy snacks(tutor.get(), &LiveTeacherAudioState::snackBar);
        tutor->pickImageWithQuery(QStringLiteral("Solve this"));
        tutor->getImage(0);
        // Waits for the upload to finish or fail first, so a failure shows as a snack rather than
        // as a long timeout on the message count.
        QTRY_VERIFY_WITH_TIMEOUT(receiver.answered || !snacks.isEmpty(), 30000);
        QTRY_COMPARE_WITH_TIMEOUT(tutor->messages()->count(), 3, 10000);
        QCOMPARE(snacks.size(), 0);
        QVERIFY(receiver.ticks > 10); // the line was slow: over a second to take the photo
        QFile::remove(bigPhoto);
    }

    // An empty query still sends a text part with an empty string next to the image, and it still
    // shows as a user message with empty text.
    void photoWithEmptyQuery()
    {
        auto tutor = makeTutor();
        tutor->pickImageWithQuery(QString());
        tutor->getImage(0);
        QTRY_COMPARE(tutor->messages()->count(), 3);
        QCOMPARE(tutor->messages()->records().at(1).toMap().value("text").toString(), QString());
        QVERIFY(server.requestsTo(chatPath).first().body.contains("{\"type\":\"text\",\"text\":\"\"}"));
    }

    // Nothing is asked while the student chooses a photo, so the tutor is never shown as
    // busy then; the camera opens the screen's preview instead of the file dialog.
    void choosingAPhotoIsNotWaiting()
    {
        // The new picker has no file, so the pick is cancelled. getImage(1) asks the screen for
        // its camera preview and does not call the picker again. waitingChanged never fires, and
        // nothing is added or sent.
        auto tutor = makeTutor();
        auto picker = std::make_shared<FakePicker>(); // cancels
        tutor->setImagePicker(picker);
        QSignalSpy waiting(tutor.get(), &LiveTeacherAudioState::waitingChanged);
        QSignalSpy camera(tutor.get(), &LiveTeacherAudioState::cameraRequested);
        tutor->pickImageWithQuery(QStringLiteral("q"));
        tutor->getImage(0);
        QTRY_COMPARE(picker->asked, 1);
        tutor->getImage(1);
        QCOMPARE(camera.size(), 1);
        QCOMPARE(picker->asked, 1);
        QTest::qWait(50);
        QCOMPARE(waiting.size(), 0);
        QCOMPARE(tutor->messages()->count(), 1);
        QCOMPARE(server.requestCount(), 0);
    }

    // The camera's picture lives in a private folder of its own, gone once it is uploaded
    // or abandoned.
    void cameraPhotoFolder()
    {
        // The camera file's folder sits directly in the system temp folder and is created once a
        // photo is requested. It must grant none of group read, other read, other write or other
        // execute. A second tutor gets a different folder.
        auto tutor = makeTutor();
        tutor->pickImageWithQuery(QStringLiteral("What is this?"));
        const QString file = tutor->cameraPhotoFile();
        const QFileInfo folder(QFileInfo(file).absolutePath());
        QVERIFY(folder.isDir());
        QCOMPARE(folder.absoluteDir(), QDir(QDir::tempPath()));
        QCOMPARE(folder.permissions()
                & (QFile::ReadGroup | QFile::ReadOther | QFile::ExeOther | QFile::WriteOther),
            QFile::Permissions());
        auto other = makeTutor(); // never a fixed name
        QVERIFY(QFileInfo(other->cameraPhotoFile()).absolutePath() != folder.absoluteFilePath());

        QFile photo(file);
        QVERIFY(photo.open(QIODevice::WriteOnly));
        photo.write("camera bytes");
        photo.close();
        // The bytes written to the camera file are the ones uploaded. The question text is the
        // query given to pickImageWithQuery, and the folder is gone by the time the answer is
        // shown.
        tutor->sendCameraPhoto();
        QVERIFY(tutor->waiting());
        QTRY_COMPARE(tutor->messages()->count(), 3);
        QVERIFY(!QFileInfo::exists(folder.absoluteFilePath()));
        const QList<RecordedRequest> uploads = server.requestsTo(uploadPath);
        QCOMPARE(uploads.size(), 1);
        QCOMPARE(uploads.first().files.first().bytes, QByteArray("camera bytes"));
        QCOMPARE(texts(*tutor).at(1), QStringLiteral("user:What is this?"));
    }

    // cameraClosed removes the folder, and asking for the camera file again creates a new one.
    // Destroying the tutor removes that one too, all without any request.
    void abandonedCameraPhotoIsDeleted()
    {
        auto tutor = makeTutor();
        const QString folder = QFileInfo(tutor->cameraPhotoFile()).absolutePath();
        QVERIFY(QFileInfo::exists(folder));
        tutor->cameraClosed();
        QVERIFY(!QFileInfo::exists(folder));
        const QString again = QFileInfo(tutor->cameraPhotoFile()).absolutePath();
        QVERIFY(QFileInfo::exists(again));
        tutor.reset(); // the screen goes
        QVERIFY(!QFileInfo::exists(again));
        QCOMPARE(server.requestCount(), 0);
    }

    // Upload failures leave only the greeting (1 message) because the question is never shown.
    // Failures after a good upload leave the greeting and the question (2). A file: url counts as
    // a failed upload, and so does a 500 status even with a valid url.
    void photoFailures_data()
    {
        QTest::addColumn<ScriptedResponse>("upload");
        QTest::addColumn<ScriptedResponse>("chat");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<int>("messages");

        const ScriptedResponse goodUpload = ScriptedResponse::json("{\"url\":\"" + photoUrl.toUtf8() + "\"}");
        const ScriptedResponse goodChat = ScriptedResponse::json(completion("\"fine\""));
        const QString uploadFailed = QStringLiteral("Failed to upload image. Please try again.");
        ScriptedResponse stalled = goodUpload;
        stalled.delay = 5s;
        ScriptedResponse stalledChat = goodChat;
        stalledChat.delay = 5s;

        QTest::newRow("upload answer without url")
            << ScriptedResponse::json("{\"path\":\"x.png\"}") << goodChat << uploadFailed << 1;
        QTest::newRow("upload url not text")
            << ScriptedResponse::json("{\"url\":7}") << goodChat << uploadFailed << 1;
        QTest::newRow("upload url not a web address")
            << ScriptedResponse::json("{\"url\":\"file:///etc/passwd\"}") << goodChat << uploadFailed << 1;
        QTest::newRow("upload refused") << ScriptedResponse::json("{\"url\":\"https://x.test/a.png\"}", 500)
                                        << goodChat << uploadFailed << 1;
        QTest::newRow("upload stalls") << stalled << goodChat << uploadFailed << 1;
        QTest::newRow("chat says 401") << goodUpload << ScriptedResponse::json("{\"error\":{}}", 401)
                                       << "Error processing image: API Error: 401" << 2;
        QTest::newRow("chat stalls") << goodUpload << stalledChat
                                     << "Error processing image: Receive time-out (0.5 s)" << 2;
        QTest::newRow("chat without choices") << goodUpload << ScriptedResponse::json("{}")
                                              << "Error processing image: The answer has no choices" << 2;
    }

    // Every row must end in one snack within 2.5 s with 0.5 s receive limits, and the snack's
    // second argument is 4000 in every row.
    void photoFailures()
    {
        QFETCH(ScriptedResponse, upload);
        QFETCH(ScriptedResponse, chat);
        QFETCH(QString, snack);
        QFETCH(int, messages);
        server.respond(uploadPath, upload);
        server.respond(chatPath, chat);
        auto tutor = makeTutor(shortTimeouts);
        QSignalSpy snacks(tutor.get(), &LiveTeacherAudioState::snackBar);
        QElapsedTimer clock;
        clock.start();
        tutor->pickImageWithQuery(QStringLiteral("Solve this"));
        tutor->getImage(0);
        QTRY_COMPARE_WITH_TIMEOUT(snacks.size(), 1, 3000);
        QVERIFY(clock.elapsed() < 2500);
        QCOMPARE(snacks.first().at(0).toString(), snack);
        QCOMPARE(snacks.first().at(1).toInt(), 4000);
        QVERIFY(!tutor->waiting());
        QVERIFY(!tutor->processingImage());
        QCOMPARE(tutor->messages()->count(), messages);
    }

    // waitForRequests makes sure the question is in flight before the tutor is destroyed. The 600
    // ms wait outlasts the 300 ms delay, so the answer lands after the screen is gone.
    void closedScreenIgnoresLateAnswers()
    {
        ScriptedResponse slow = ScriptedResponse::json(completion("\"late\""));
        slow.delay = 300ms;
        server.respond(chatPath, slow);
        auto tutor = makeTutor();
        tutor->setInputText(QStringLiteral("Why?"));
        tutor->sendText();
        QVERIFY(server.waitForRequests(1));
        tutor.reset();
        QTest::qWait(600); // the answer arrives with no screen left: nothing crashes
    }

    // listen() issues "listen 2000" on the recogniser. Partials only update the live recognised
    // text and add no message. A final result clears the live text, adds the question and sends it
    // with the same body as a typed one. After the final result and the notListening status, two
    // stop calls for the session have been made.
    void voiceQuestionIsAddedAndSent()
    {
        auto tutor = makeTutor();
        tutor->listen();
        QVERIFY(tutor->listening());
        QCOMPARE(recognizer.calls, QStringList { "listen 2000" });
        recognizer.partial(QStringLiteral("what is"));
        QCOMPARE(tutor->recognisedText(), QStringLiteral("what is"));
        recognizer.partial(QStringLiteral("what is x"));
        QCOMPARE(tutor->recognisedText(), QStringLiteral("what is x"));
        QCOMPARE(tutor->messages()->count(), 1);
        recognizer.final(QStringLiteral("What is \"x\" in 2x = 10?\nShow the steps."));
        QCOMPARE(tutor->recognisedText(), QString()); // the live card goes
        QCOMPARE(texts(*tutor).last(), QStringLiteral("user:What is \"x\" in 2x = 10?\nShow the steps."));
        QVERIFY(tutor->waiting());
        QTRY_COMPARE(tutor->messages()->count(), 3);
        QCOMPARE(server.requestsTo(chatPath).first().body, fixture("tutor_text_request.json"));
        recognizer.status(QStringLiteral("notListening"));
        QVERIFY(!tutor->listening());
        const QString stop = QStringLiteral("stop %1").arg(recognizer.session);
        QCOMPARE(recognizer.calls, (QStringList { "listen 2000", stop, stop }));
    }

    // An empty final result clears the live text and sends nothing.
    void emptyFinalSendsNothing()
    {
        auto tutor = makeTutor();
        tutor->listen();
        recognizer.partial(QStringLiteral("um"));
        recognizer.final(QString());
        QCOMPARE(tutor->recognisedText(), QString());
        QCOMPARE(tutor->messages()->count(), 1);
        QTest::qWait(50);
        QCOMPARE(server.requestCount(), 0);
    }

    // A second listen() while listening toggles it off with a single stop call. The final result
    // that still arrives is sent, and the later notListening status triggers no further recogniser
    // call.
    void toggleStopsAndStillSendsWhatWasHeard()
    {
        auto tutor = makeTutor();
        tutor->listen();
        recognizer.partial(QStringLiteral("what is a prime"));
        tutor->listen();
        QVERIFY(!tutor->listening());
        QCOMPARE(recognizer.calls,
            (QStringList { "listen 2000", QStringLiteral("stop %1").arg(recognizer.session) }));
        recognizer.final(QStringLiteral("what is a prime number"));
        QCOMPARE(texts(*tutor).last(), QStringLiteral("user:what is a prime number"));
        recognizer.status(QStringLiteral("notListening")); // not listening any more: ignored
        QCOMPARE(recognizer.calls.size(), 2);
        QTRY_COMPARE(tutor->messages()->count(), 3);
    }

    // Statuses other than notListening leave the tutor listening.
    void otherStatusesAreIgnored()
    {
        auto tutor = makeTutor();
        tutor->listen();
        recognizer.status(QStringLiteral("done"));
        recognizer.status(QStringLiteral("listening"));
        QVERIFY(tutor->listening());
    }

    // A recogniser error ends listening and drops the partial text. It is logged as "onError: "
    // plus the message and shown verbatim as one snack.
    void errorLeavesListening()
    {
        ConsoleCapture console;
        auto tutor = makeTutor();
        QSignalSpy snacks(tutor.get(), &LiveTeacherAudioState::snackBar);
        tutor->listen();
        recognizer.partial(QStringLiteral("half"));
        recognizer.error(QStringLiteral("The microphone was disconnected."));
        QVERIFY(!tutor->listening());
        QCOMPARE(tutor->recognisedText(), QString());
        QCOMPARE(console.startingWith(QStringLiteral("onError: The microphone was disconnected.")).size(), 1);
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks.first().at(0).toString(), QStringLiteral("The microphone was disconnected."));
    }

    // With no recogniser available, listen() makes no recogniser call and never toggles
    // listeningChanged. It only reports the missing microphone by snack and as the single console
    // line.
    void noMicrophoneIsSaid()
    {
        recognizer.isAvailable = false;
        ConsoleCapture console;
        auto tutor = makeTutor();
        QSignalSpy snacks(tutor.get(), &LiveTeacherAudioState::snackBar);
        QSignalSpy listening(tutor.get(), &LiveTeacherAudioState::listeningChanged);
        tutor->listen();
        QVERIFY(!tutor->listening());
        QCOMPARE(listening.size(), 0);
        QVERIFY(recognizer.calls.isEmpty());
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks.first().at(0).toString(), QStringLiteral("No microphone found."));
        QCOMPARE(console.lines(), QStringList { QStringLiteral("onError: No microphone found.") });
    }

    // The application's recogniser on a microphone that goes wrong: the screen leaves
    // listening each time and says why.
    void microphoneFailuresEndListening_data()
    {
        QTest::addColumn<FailingSoundInput::Fault>("fault");
        QTest::addColumn<QString>("message");

        QTest::newRow("fails at once")
            << FailingSoundInput::Fault::AtStart << QStringLiteral("No microphone found.");
        QTest::newRow("fails mid-listen")
            << FailingSoundInput::Fault::MidListen << QStringLiteral("The microphone was disconnected.");
        QTest::newRow("delivers nothing")
            << FailingSoundInput::Fault::Silent << QStringLiteral("The microphone stopped sending sound.");
    }

    // The real recogniser runs on a sound input made to fail in one of three ways. The 300 ms
    // silent-input limit keeps the silent row short. Each fault must end listening with one snack
    // and one matching console line, and the next listen() must start again.
    void microphoneFailuresEndListening()
    {
        QFETCH(FailingSoundInput::Fault, fault);
        QFETCH(QString, message);
        if (!PocketSphinxRecognizer::modelInstalled())
            QSKIP("PocketSphinx's model is not installed (scripts/install-deps.sh)");
        PocketSphinxRecognizer sphinx(std::make_unique<FailingSoundInput>(fault, message));
        sphinx.setSilentInputLimit(300ms);
        ConsoleCapture console;
        auto tutor = makeTutor();
        tutor->setSpeechRecognizer(&sphinx);
        QSignalSpy snacks(tutor.get(), &LiveTeacherAudioState::snackBar);
        tutor->listen();
        QTRY_VERIFY(!tutor->listening());
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(snacks.first().at(0).toString(), message);
        QCOMPARE(console.startingWith(QStringLiteral("onError: ")), QStringList { "onError: " + message });
        QCOMPARE(tutor->messages()->count(), 1);
        tutor->listen(); // the microphone button works again
        QVERIFY(tutor->listening());
    }

    // The shared recogniser outlives the screen: a second visit gets the events of its own
    // session, and nothing of the first visit's reaches it (or the gone screen).
    void eventsGoToTheScreenListeningNow()
    {
        // Destroying a listening tutor cancels its recogniser session. After that, events tagged
        // with that session reach no one, including a later tutor with a session of its own. A
        // partial sent without an explicit session does reach the second screen.
        auto first = makeTutor();
        first->listen();
        const int firstSession = recognizer.session;
        first.reset(); // the tab is left while listening
        QVERIFY(recognizer.calls.contains(QStringLiteral("cancel %1").arg(firstSession)));
        recognizer.partial(QStringLiteral("late words"), firstSession); // nobody to reach

        auto second = makeTutor();
        second->listen();
        QVERIFY(second->listening());
        recognizer.partial(QStringLiteral("stale"), firstSession);
        recognizer.status(QStringLiteral("notListening"), firstSession);
        recognizer.error(QStringLiteral("stale error"), firstSession);
        QVERIFY(second->listening());
        QCOMPARE(second->recognisedText(), QString());
        recognizer.partial(QStringLiteral("fresh"));
        QCOMPARE(second->recognisedText(), QStringLiteral("fresh"));
    }

    // Leaving the screen cancels the current recogniser session, stops speech once and clears the
    // live text. A final result arriving afterwards is not sent, so the count stays at the
    // greeting, question and answer.
    void leavingTheScreenStopsListeningAndSpeaking()
    {
        auto tutor = makeTutor();
        tutor->setInputText(QStringLiteral("Why?"));
        tutor->sendText();
        QTRY_VERIFY(tutor->speaking());
        tutor->listen();
        recognizer.partial(QStringLiteral("half a"));
        tutor->leaveScreen();
        QVERIFY(!tutor->listening());
        QVERIFY(!tutor->speaking());
        QCOMPARE(tutor->recognisedText(), QString());
        QCOMPARE(recognizer.calls.last(), QStringLiteral("cancel %1").arg(recognizer.session));
        QCOMPARE(speechStops, 1);
        recognizer.final(QStringLiteral("half a question")); // too late: not sent
        QCOMPARE(tutor->messages()->count(), 3);
    }

    void answersAreReadInSpokenForm()
    {
        // The doubled backslashes become a single backslash in the JSON, so the bot message keeps
        // $A = \pi r^2$ and the code fence as written.
        server.respond(chatPath,
            ScriptedResponse::json(completion("\"**Area:** $A = \\\\pi r^2$\\n\\n```\\ncode\\n```\"")));
        auto tutor = makeTutor();
        tutor->setInputText(QStringLiteral("Area of a circle?"));
        tutor->sendText();
        QTRY_COMPARE(spoken.size(), 1);
        QCOMPARE(texts(*tutor).last(), QStringLiteral("bot:**Area:** $A = \\pi r^2$\n\n```\ncode\n```"));
        // Speech drops the markdown emphasis, reads the LaTeX aloud and replaces the code block
        // with a fixed phrase, in en-US at pitch 1.0.
        QCOMPARE(spoken.first().text, QStringLiteral("Area: A equals pi r squared. Code block omitted."));
        QCOMPARE(spoken.first().language, QStringLiteral("en-US"));
        QCOMPARE(spoken.first().pitch, 1.0);
        // qtPitch maps pitch 1.0 to 0, 0.5 to -1 and 2.0 to 1.
        QCOMPARE(QtSpeechEngine::qtPitch(1.0), 0.0);
        QCOMPARE(QtSpeechEngine::qtPitch(0.5), -1.0);
        QCOMPARE(QtSpeechEngine::qtPitch(2.0), 1.0);
        QVERIFY(tutor->speaking());
        tutor->stopSpeaking();
        QVERIFY(!tutor->speaking());
        QCOMPARE(speechStops, 1);
        // The greeting is never read.
        QCOMPARE(spoken.size(), 1);
    }

    // Recorded speech through the application's recogniser becomes a question.
    void recordedSpeechBecomesAQuestion()
    {
        // A recording run through the real recogniser must produce at least three text changes
        // (partials, then the clear) and become the question, sent as plain content. The 60 s
        // timeout allows for slow decoding.
        if (!PocketSphinxRecognizer::modelInstalled())
            QSKIP("PocketSphinx's model is not installed (scripts/install-deps.sh)");
        const QString recording = QStringLiteral("/usr/share/pocketsphinx/test/data/goforward.raw");
        PocketSphinxRecognizer sphinx(std::make_unique<RecordedSoundInput>(recording));
        auto tutor = makeTutor();
        tutor->setSpeechRecognizer(&sphinx);
        QSignalSpy heard(tutor.get(), &LiveTeacherAudioState::recognisedTextChanged);
        tutor->listen();
        QVERIFY(tutor->listening());
        QTRY_VERIFY_WITH_TIMEOUT(tutor->messages()->count() == 3, 60000);
        QVERIFY(heard.size() >= 3); // partial results, then cleared
        QVERIFY(!tutor->listening());
        QCOMPARE(texts(*tutor).at(1), QStringLiteral("user:go forward ten meters"));
        QVERIFY(server.requestsTo(chatPath).first().body.contains("\"content\":\"go forward ten meters\""));
    }
};

QTEST_MAIN(TestLiveTeacherAudioState)
#include "tst_LiveTeacherAudioState.moc"
