// The tutor's outbox when the disk fills up or the app is killed while it writes: a question
// kept while there was room is sent once when the connection is back; a question that finds
// no room is refused with a plain message; a kill at any step of a write leaves the outbox
// as it was before or after, whole.
#include "FakeConnectivity.h"
#include "FakeVoice.h"
#include "FileSizeLimit.h"
#include "KilledChild.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include "Student/Tutor/LiveTeacherAudioState.h"
#include "Student/Tutor/TutorOutbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString chatPath = QStringLiteral("/v1/chat/completions");
const QString probePath = QStringLiteral("/probe");

QStringList textsIn(const TutorOutbox &outbox)
{
    QStringList texts;
    for (const TutorOutboxEntry &entry : outbox.entries())
        texts << entry.text;
    return texts;
}

// The child process of the kill test: adds a question to the outbox at `path`, dying at `step`.
int addInChild(const QString &path, const QString &step)
{
    KilledChild::dieAt(step);
    TutorOutbox(path).add(QStringLiteral("Second?"));
    return 0;
}

QStringList waitingTexts()
{
    return textsIn(*TutorOutbox::forCurrentAccount());
}

} // namespace

class tst_TutorOutboxFaults : public QObject {
    Q_OBJECT

private:
    // The chat service and the probe, on a connection the platform calls ethernet.
    TestHttpServer server;
    FakeConnectivity connectivity;

private slots:
    void initTestCase()
    {
        TestHome::writeSettings(server.url(QStringLiteral("/crm/api")), server.url(probePath),
            server.url(QStringLiteral("/upload")), server.url(chatPath));
        server.respond(chatPath,
            ScriptedResponse::json(R"({"choices":[{"message":{"role":"assistant","content":"Because."}}]})"));
    }

    void keptQuestionIsSentOnceAfterTheDiskFilled()
    {
        QFile::remove(TutorOutbox::forCurrentAccount()->filePath());
        server.respond(probePath, ScriptedResponse::html("<html>captive</html>", 503));
        ScriptedRecognizer recognizer;
        QList<ScriptedSpeechEngine::Spoken> spoken;
        int speechStops = 0;
        LiveTeacherAudioState tutor;
        tutor.setSpeechRecognizer(&recognizer);
        tutor.setSpeechEngine(std::make_unique<ScriptedSpeechEngine>(&spoken, &speechStops));
        tutor.setOutboxRetryDelay(20ms);
        tutor.firstFrameDrawn();
        tutor.setInputText(QStringLiteral("First?"));
        tutor.sendText();
        QTRY_COMPARE(waitingTexts(), QStringList { "First?" });
        QSignalSpy snacks(&tutor, &LiveTeacherAudioState::snackBar);
        const qint64 kept = QFileInfo(TutorOutbox::forCurrentAccount()->filePath()).size();
        {
            // No file may grow past the outbox of one question: the disk is full.
            const FileSizeLimit full { rlim_t(kept) };
            tutor.setInputText(QStringLiteral("Second?"));
            tutor.sendText();
            QTRY_VERIFY(!snacks.isEmpty());
            QCOMPARE(snacks.constLast().constFirst().toString(),
                QStringLiteral("Your question could not be kept: the disk is full."));
            QCOMPARE(waitingTexts(), QStringList { "First?" });

            // The connection is back while the disk is still full.
            server.respond(probePath, ScriptedResponse::html("<html>up</html>"));
            QTRY_COMPARE_WITH_TIMEOUT(server.requestsTo(chatPath).size(), 1, 10000);
            QTRY_COMPARE(waitingTexts(), QStringList());
            QTest::qWait(200);
        }
        QCOMPARE(server.requestsTo(chatPath).size(), 1);
        QVERIFY(!QFile::exists(TutorOutbox::forCurrentAccount()->filePath()));
    }

    // Two questions wait and the disk is full when the first has been sent: it cannot be
    // written out of the file, yet it is not sent again.
    void sentQuestionIsNotSentAgainWhenTheOutboxCannotBeRewritten()
    {
        QTemporaryDir folder;
        TutorOutbox outbox(folder.filePath(QStringLiteral("outbox.json")));
        const int first = std::get<int>(outbox.add(QStringLiteral("One?")));
        QVERIFY(std::holds_alternative<int>(outbox.add(QStringLiteral("Two?"))));
        {
            const FileSizeLimit full(1);
            QVERIFY(outbox.remove(first));
            QCOMPARE(outbox.entries().size(), 1);
            QCOMPARE(TutorOutbox(outbox.filePath()).entries().constFirst().text, QStringLiteral("Two?"));
        }
    }

    void killedWhileAddingLeavesAWholeOutbox_data() { KilledChild::addStepRows(); }

    void killedWhileAddingLeavesAWholeOutbox()
    {
        QFETCH(QString, step);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("outbox.json"));
        QVERIFY(std::holds_alternative<int>(TutorOutbox(path).add(QStringLiteral("First?"))));

        QVERIFY(KilledChild::runUntilKilled({ QStringLiteral("--add-child"), path, step }));

        const bool replaced = KilledChild::replacedAt(step);
        const TutorOutbox outbox(path);
        const QStringList expected
            = replaced ? QStringList { "First?", "Second?" } : QStringList { "First?" };
        QCOMPARE(textsIn(outbox), expected);
        // The next write clears what the killed one left beside the outbox.
        QVERIFY(std::holds_alternative<int>(TutorOutbox(path).add(QStringLiteral("Third?"))));
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "outbox.json" });
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--add-child") == 0)
        return addInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    tst_TutorOutboxFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_TutorOutboxFaults.moc"
