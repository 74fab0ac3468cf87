/*
 * These tests run the PocketSphinx recogniser on a recorded clip of spoken words, fed by a
 * RecordedSoundInput or a FailingSoundInput whose ownership moves into the recogniser. Each test
 * keeps a raw pointer to the input first, then calls listen() for a session number and only after
 * that connects record(). record() files that session's results and statuses into an Events value,
 * so checks on partials, the final text, its timing and the errors read from there. The
 * transcription rows add a local TestHttpServer and a FakeConnectivity to check whether the
 * service's text replaces the local result or the local result is kept. initTestCase skips
 * everything when the model or the recording is absent.
 */
#include "ConsoleCapture.h"
#include "FailingSoundInput.h"
#include "FakeConnectivity.h"
#include "RecordedSoundInput.h"
#include "Service/PocketSphinxRecognizer.h"
#include "TestHttpServer.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// "go forward ten meters", from Debian's pocketsphinx-testdata.
const QString recording = QStringLiteral("/usr/share/pocketsphinx/test/data/goforward.raw");
// This is the exact final text expected from the local model for the recording.
const QString words = QStringLiteral("go forward ten meters");
const QString transcriptionPath = QStringLiteral("/v1/audio/transcriptions");

// Events collects what one session emits. finals must end at exactly 1, and errors is not filtered
// by session.
struct Events {
    QStringList partials;
    QString final;
    int finals = 0;
    // This stays -1 until a final result arrives, then holds how many milliseconds of sound the
    // input had fed at that moment.
    qint64 finalAtMs = -1; // sound fed when the final result came
    // Only statuses emitted after record() connects are kept, so "listening", which listen()
    // sends, never lands here.
    QStringList statuses;
    QStringList errors;
};

} // namespace

// These registrations let scripted answers and input faults be data columns.
Q_DECLARE_METATYPE(ScriptedResponse)
Q_DECLARE_METATYPE(FailingSoundInput::Fault)

// The application's recogniser on recorded speech.
class TestPocketSphinxRecognizer : public QObject {
    Q_OBJECT
private:
    // One server serves every transcription row, so transcription() clears its recorded requests
    // before each row.
    TestHttpServer server;

    // Using the recogniser as the context object ties each connection's lifetime to the
    // recogniser.
    static void record(
        PocketSphinxRecognizer &recognizer, RecordedSoundInput *input, int session, Events &events)
    {
        QObject::connect(&recognizer, &SpeechRecognizer::result, &recognizer,
            [&events, input, session](int of, const QString &text, bool final) {
                // Signals from another session number are ignored. This keeps an ended session's
                // signals out of a later session's Events.
                if (of != session)
                    return;
                if (!final) {
                    events.partials << text;
                    return;
                }
                ++events.finals;
                events.final = text;
                // The fed time is read at emission, which lets the tests bound when the final came
                // relative to the sound fed.
                events.finalAtMs = input->fedMs;
            });
        QObject::connect(&recognizer, &SpeechRecognizer::statusChanged, &recognizer,
            [&events, session](int of, const QString &status) {
                if (of == session)
                    events.statuses << status;
            });
        QObject::connect(&recognizer, &SpeechRecognizer::errorOccurred, &recognizer,
            [&events](int, const QString &error) { events.errors << error; });
    }

private slots:
    void initTestCase()
    {
        // The whole suite is skipped, not failed, on machines without the model or the test
        // recording.
        if (!PocketSphinxRecognizer::modelInstalled() || !QFile::exists(recording))
            QSKIP("PocketSphinx's model or test data are not installed (scripts/install-deps.sh)");
    }

    void partialsThenFinalAfterTwoSecondsOfQuiet()
    {
        auto input = std::make_unique<RecordedSoundInput>(recording);
        // The raw pointer is taken before the move so fedMs and running() can still be read once
        // the recogniser owns the input.
        RecordedSoundInput *sound = input.get();
        PocketSphinxRecognizer recognizer(std::move(input));
        QVERIFY(recognizer.available());
        // While this recogniser exists, shared() must return it.
        QCOMPARE(SpeechRecognizer::shared(), &recognizer);
        Events events;
        // The statuses of a session are recorded from its number on: listen() says
        // "listening" before it returns, so that one is checked through the spy.
        QSignalSpy statuses(&recognizer, &SpeechRecognizer::statusChanged);
        const int session = recognizer.listen(2000ms);
        record(recognizer, sound, session, events);
        // Argument 0 of statusChanged is the session and argument 1 is the status text.
        QCOMPARE(statuses.first().at(1).toString(), QStringLiteral("listening"));
        // Recognition can be slow, so the final is awaited for up to 60 s.
        QTRY_COMPARE_WITH_TIMEOUT(events.finals, 1, 60000);
        QCOMPARE(events.final, words);
        QVERIFY2(events.partials.size() >= 2, qPrintable(events.partials.join(u'|')));
        // The first partial must be a prefix of the words, or at least begin with 'g'.
        QVERIFY(words.startsWith(events.partials.first()) || events.partials.first().startsWith(u'g'));
        // The speech ends before 2.8 s of the recording; the result waits for 2 s of quiet.
        QVERIFY2(events.finalAtMs >= 2200 + 2000, qPrintable(QString::number(events.finalAtMs)));
        // Only "notListening" is recorded here, since "listening" came before record() connected.
        QCOMPARE(events.statuses, QStringList { QStringLiteral("notListening") });
        // After the final result, the input must have been stopped.
        QVERIFY(!sound->running());
        QVERIFY(events.errors.isEmpty());
    }

    void stopEndsTheUtteranceAtOnce()
    {
        // Real time: the recording is still being "spoken" when stop() comes.
        auto input = std::make_unique<RecordedSoundInput>(recording, 100ms);
        RecordedSoundInput *sound = input.get();
        PocketSphinxRecognizer recognizer(std::move(input));
        Events events;
        const int session = recognizer.listen(2000ms);
        record(recognizer, sound, session, events);
        // Because the sound is fed in real time, this waits until at least 1.5 s of it has passed
        // before stopping.
        QTRY_VERIFY_WITH_TIMEOUT(sound->fedMs >= 1500, 10000);
        recognizer.stop(session);
        QTRY_COMPARE_WITH_TIMEOUT(events.finals, 1, 20000);
        // After the stop at 1500 ms or more, the final must come before 2500 ms of sound: under a
        // second later, not after the 2 s of quiet that listen() was given.
        QVERIFY(events.finalAtMs < 2500);
        // The utterance was cut short, so only its opening is required.
        QVERIFY2(events.final.startsWith(QStringLiteral("go")), qPrintable(events.final));
        QCOMPARE(events.statuses, QStringList { QStringLiteral("notListening") });
    }

    void cancelAndNewSessionsLeaveOldOnesSilent()
    {
        auto input = std::make_unique<RecordedSoundInput>(recording);
        RecordedSoundInput *sound = input.get();
        PocketSphinxRecognizer recognizer(std::move(input));
        Events first;
        const int one = recognizer.listen(2000ms);
        record(recognizer, sound, one, first);
        QTRY_VERIFY(sound->fedMs >= 500);
        Events second;
        // The second listen() must hand out a new number. The first session's "notListening" is
        // checked at once, without waiting.
        const int two = recognizer.listen(2000ms); // ends the first session
        QVERIFY(two != one);
        // The second session uses the same input, and its handlers are connected after its
        // listen() returns.
        record(recognizer, sound, two, second);
        QCOMPARE(first.statuses, QStringList { QStringLiteral("notListening") });
        QTRY_COMPARE_WITH_TIMEOUT(second.finals, 1, 60000);
        QCOMPARE(second.final, words);
        // The ended first session must never deliver a final, even though the same recording goes
        // on to finish in the second.
        QCOMPARE(first.finals, 0);
        // Stopping and cancelling an ended session must not touch the live one: the second's
        // statuses still show a single "notListening".
        recognizer.stop(one); // over already: nothing happens
        recognizer.cancel(one);
        QCOMPARE(second.statuses, QStringList { QStringLiteral("notListening") });
    }

    void unavailableWithoutInputDevice()
    {
        auto input = std::make_unique<RecordedSoundInput>(recording);
        // An input that reports itself unavailable makes the recogniser unavailable.
        input->isAvailable = false;
        PocketSphinxRecognizer recognizer(std::move(input));
        QVERIFY(!recognizer.available());
    }

    // A lost or failed input ends the session with its reason, after listen() has returned,
    // and nothing is read from it afterwards.
    void inputFailures_data()
    {
        QTest::addColumn<FailingSoundInput::Fault>("fault");
        QTest::addColumn<QString>("error");

        // The expected errors come from MicrophoneInput's constants, or from the recogniser's own
        // text when no sound arrives.
        QTest::newRow("fails at once")
            << FailingSoundInput::Fault::AtStart << QString::fromLatin1(MicrophoneInput::noMicrophone);
        QTest::newRow("fails mid-listen")
            << FailingSoundInput::Fault::MidListen << QString::fromLatin1(MicrophoneInput::disconnected);
        QTest::newRow("delivers nothing")
            << FailingSoundInput::Fault::Silent << QString::fromLatin1(PocketSphinxRecognizer::inputSilent);
    }

    void inputFailures()
    {
        QFETCH(FailingSoundInput::Fault, fault);
        QFETCH(QString, error);
        auto input = std::make_unique<FailingSoundInput>(fault, error);
        FailingSoundInput *sound = input.get();
        PocketSphinxRecognizer recognizer(std::move(input));
        // A short silent-input limit is what the "delivers nothing" row relies on.
        recognizer.setSilentInputLimit(300ms);
        QSignalSpy errors(&recognizer, &SpeechRecognizer::errorOccurred);
        QSignalSpy statuses(&recognizer, &SpeechRecognizer::statusChanged);
        QSignalSpy results(&recognizer, &SpeechRecognizer::result);
        const int session = recognizer.listen(2000ms);
        // This is checked right after listen() returns: no error may be emitted inside listen()
        // itself.
        QCOMPARE(errors.size(), 0); // not before the listener knows its session
        QTRY_COMPARE(errors.size(), 1);
        // The error names the session it ended.
        QCOMPARE(errors.first().at(0).toInt(), session);
        QCOMPARE(errors.first().at(1).toString(), error);
        QCOMPARE(statuses.last().at(1).toString(), QStringLiteral("notListening"));
        QVERIFY(!sound->running());
        // The input's piece count must stay the same through 100 ms, and no further error or
        // result may arrive.
        const int pieces = sound->pieces;
        QTest::qWait(100);
        QCOMPARE(sound->pieces, pieces); // nothing more is read
        QCOMPARE(errors.size(), 1);
        QCOMPARE(results.size(), 0);
    }

    void transcription_data()
    {
        QTest::addColumn<ScriptedResponse>("reply");
        QTest::addColumn<bool>("online");
        QTest::addColumn<QString>("final");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("console");

        const QString better = QStringLiteral("Go forward ten metres.");
        // The service's text must replace the local one with its surrounding spaces trimmed.
        QTest::newRow("service text replaces the local one")
            << ScriptedResponse::json("{\"text\":\"  Go forward ten metres.  \"}") << true << better << 1
            << "";
        // Each failed request leaves the local words as the final text and writes a console line
        // starting with "Transcription failed:".
        QTest::newRow("error status falls back") << ScriptedResponse::json("{\"error\":{}}", 500) << true
                                                 << words << 1 << "Transcription failed: status 500";
        QTest::newRow("answer without text falls back") << ScriptedResponse::json(
            "{\"txt\":1}") << true << words << 1 << "Transcription failed: the answer has no \"text\"";
        // Sent once: a connection that closes before any answer is not tried again.
        QTest::newRow("dropped connection falls back")
            << ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders) << true << words << 1
            << "Transcription failed: ";
        // With no connection types reported, nothing is sent and the local words stand.
        QTest::newRow("offline: nothing is sent") << ScriptedResponse::json("{\"text\":\"x\"}") << false
                                                  << words << 0 << "Transcription skipped: offline";
    }

    void transcription()
    {
        QFETCH(ScriptedResponse, reply);
        QFETCH(bool, online);
        QFETCH(QString, final);
        QFETCH(int, requests);
        QFETCH(QString, console);
        // Clearing the shared server's requests keeps earlier rows from counting in this row's
        // request total.
        server.clearRequests();
        server.respond(transcriptionPath, reply);
        // Online means Wi-Fi is the only connection reported. Offline means an empty set.
        FakeConnectivity connectivity(
            online ? QSet<ConnectionType> { ConnectionType::Wifi } : QSet<ConnectionType> {});
        ConsoleCapture lines;
        const QString key = QStringLiteral("sk-voice-not-real");
        auto input = std::make_unique<RecordedSoundInput>(recording);
        RecordedSoundInput *sound = input.get();
        PocketSphinxRecognizer recognizer(std::move(input));
        // The transcriber is given the server's URL for the path and the key that must appear as
        // the Bearer token.
        recognizer.setTranscriber(std::make_shared<HttpTranscriber>(server.url(transcriptionPath), key, 5s));
        Events events;
        const int session = recognizer.listen(2000ms);
        record(recognizer, sound, session, events);
        QTRY_COMPARE_WITH_TIMEOUT(events.finals, 1, 60000);
        QCOMPARE(events.final, final);
        QCOMPARE(events.statuses, QStringList { QStringLiteral("notListening") });
        const QList<RecordedRequest> sent = server.requestsTo(transcriptionPath);
        QCOMPARE(sent.size(), requests);
        // The checks run only when a request was expected. The request must be a multipart POST
        // naming the model, with one WAV file part called "file".
        if (requests) {
            QCOMPARE(sent.first().method, QByteArray("POST"));
            QCOMPARE(sent.first().header("Authorization"), "Bearer " + key.toUtf8());
            QCOMPARE(sent.first().field(QStringLiteral("model")), QStringLiteral("whisper-1"));
            QCOMPARE(sent.first().files.size(), 1);
            const RecordedFilePart &file = sent.first().files.first();
            QCOMPARE(file.name, QStringLiteral("file"));
            QCOMPARE(file.filename, QStringLiteral("utterance.wav"));
            QCOMPARE(file.contentType, QByteArray("audio/wav"));
            QVERIFY(file.bytes.startsWith("RIFF"));
            QCOMPARE(file.bytes.mid(8, 8), QByteArray("WAVEfmt "));
            // The utterance and its quiet tail: at least the recording itself.
            QVERIFY(file.bytes.size() - 44 >= sound->recordingMs() * 32);
        }
        // Exactly one console line must start with the row's expected text. The dropped row fixes
        // only the prefix.
        if (!console.isEmpty())
            QCOMPARE(lines.startingWith(console).size(), 1);
        // The key must not appear in any captured console line.
        for (const QString &line : lines.lines())
            QVERIFY2(!line.contains(key), qPrintable(line));
    }
};

// Unlike the other test files, this one runs under a full QApplication main.
QTEST_MAIN(TestPocketSphinxRecognizer)
#include "tst_PocketSphinxRecognizer.moc"
