// The tutor's outbox on a disk that fills up: a question kept while there was room is sent
// once when the connection is back; a question that finds no room is refused with a plain
// message, and the one kept before stays whole.
#include "FakeConnectivity.h"
#include "FakeVoice.h"
#include "FileSizeLimit.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include "Student/Tutor/LiveTeacherAudioState.h"
#include "Student/Tutor/TutorOutbox.h"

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

QStringList waitingTexts()
{
    QStringList texts;
    for (const TutorOutboxEntry &entry : TutorOutbox::forCurrentAccount()->entries())
        texts << entry.text;
    return texts;
}

} // namespace

class tst_TutorOutboxFullDisk : public QObject {
    Q_OBJECT

private:
    TestHttpServer server;
    FakeConnectivity connectivity;
    ScriptedRecognizer recognizer;
    QList<ScriptedSpeechEngine::Spoken> spoken;
    int speechStops = 0;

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
};

QTEST_MAIN(tst_TutorOutboxFullDisk)
#include "tst_TutorOutboxFullDisk.moc"
