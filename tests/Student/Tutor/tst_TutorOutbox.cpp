// The tutor's outbox: questions asked while offline or lost on the way wait, outlive a
// restart and go out once each, in order, when the probe answers again; a waiting question
// can be deleted. Against a loopback server standing in for the chat service and the probe.
#include "AwaitTask.h"
#include "ConsoleCapture.h"
#include "FakeConnectivity.h"
#include "FakeVoice.h"
#include "TestHome.h"
#include "TestHttpServer.h"

#include "Student/Tutor/LiveTeacherAudioState.h"
#include "Student/Tutor/TutorDraft.h"
#include "Student/Tutor/TutorOutbox.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

const QString chatPath = QStringLiteral("/v1/chat/completions");
const QString probePath = QStringLiteral("/probe");
const QString uploadPath = QStringLiteral("/crm/api/upload_temp_image");

const ScriptedResponse online = ScriptedResponse::html("<html>up</html>");
const ScriptedResponse offline = ScriptedResponse::html("<html>captive</html>", 503);

QByteArray completion(const QByteArray &content)
{
    return R"({"choices":[{"message":{"role":"assistant","content":")" + content + R"("}}]})";
}

// A folder nothing can be written into while this lives, for root too (whom permissions
// alone do not stop: the folder is made immutable then). `locked` says whether it worked.
struct ReadOnlyFolder {
    explicit ReadOnlyFolder(QString folder) : path(std::move(folder))
    {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (::geteuid() == 0)
            immutable = QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("+i"), path }) == 0;
        QFile probe(path + QStringLiteral("/probe"));
        locked = !probe.open(QIODevice::WriteOnly);
        if (!locked)
            probe.remove();
    }
    ~ReadOnlyFolder()
    {
        if (immutable)
            QProcess::execute(QStringLiteral("chattr"), { QStringLiteral("-i"), path });
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    QString path;
    bool immutable = false;
    bool locked = false;
};

class OnePhoto : public ImagePicker {
public:
    QString file;
    QCoro::Task<std::optional<QString>> pick() override { co_return file; }
};

} // namespace

class tst_TutorOutbox : public QObject {
    Q_OBJECT

private:
    TestHttpServer server;
    FakeConnectivity connectivity;
    ScriptedRecognizer recognizer;
    QList<ScriptedSpeechEngine::Spoken> spoken;
    int speechStops = 0;

    std::unique_ptr<LiveTeacherAudioState> makeTutor()
    {
        auto tutor = std::make_unique<LiveTeacherAudioState>();
        tutor->setSpeechRecognizer(&recognizer);
        tutor->setSpeechEngine(std::make_unique<ScriptedSpeechEngine>(&spoken, &speechStops));
        tutor->setOutboxRetryDelay(20ms);
        tutor->firstFrameDrawn();
        return tutor;
    }

    static void ask(LiveTeacherAudioState &tutor, const QString &text)
    {
        tutor.setInputText(text);
        tutor.sendText();
    }

    // The conversation as "sender:text", a waiting question marked with "(waiting)", one that
    // went out with no answer with "(not sent)".
    static QStringList conversation(LiveTeacherAudioState &tutor)
    {
        QStringList lines;
        TutorMessageModel *model = tutor.messages();
        for (int row = model->rowCount() - 1; row >= 0; --row) {
            const QModelIndex at = model->index(row);
            lines << at.data(TutorMessageModel::SenderRole).toString() + u':'
                    + at.data(TutorMessageModel::TextRole).toString()
                    + (at.data(TutorMessageModel::UnconfirmedRole).toBool()    ? QStringLiteral(" (not sent)")
                            : at.data(TutorMessageModel::WaitingRole).toBool() ? QStringLiteral(" (waiting)")
                                                                               : QString());
        }
        return lines.mid(1); // without the greeting
    }

    static QStringList waitingTexts()
    {
        QStringList texts;
        for (const TutorOutboxEntry &entry : TutorOutbox::forCurrentAccount()->entries())
            texts << entry.text;
        return texts;
    }

    // The questions the chat service received, in order.
    QStringList questionsReceived() const
    {
        QStringList questions;
        for (const RecordedRequest &request : server.requestsTo(chatPath)) {
            const QJsonArray messages
                = QJsonDocument::fromJson(request.body).object().value("messages").toArray();
            questions << messages.last().toObject().value("content").toString();
        }
        return questions;
    }

private slots:
    void initTestCase()
    {
        TestHome::writeSettings(server.url(QStringLiteral("/crm/api")), server.url(probePath),
            server.url(uploadPath), server.url(chatPath));
    }

    void init()
    {
        QFile::remove(TutorOutbox::forCurrentAccount()->filePath());
        server.clearRequests();
        server.respond(chatPath, ScriptedResponse::json(completion("Because.")));
        server.respond(probePath, online);
    }

    void offlineQuestionsWaitThenGoOnceInOrder()
    {
        server.respond(probePath, offline);
        auto tutor = makeTutor();
        ask(*tutor, QStringLiteral("First?"));
        QTRY_COMPARE(waitingTexts(), QStringList { "First?" });
        ask(*tutor, QStringLiteral("Second?")); // joins the first, behind it
        QTRY_COMPARE(waitingTexts(), (QStringList { "First?", "Second?" }));
        QCOMPARE(conversation(*tutor), (QStringList { "user:First? (waiting)", "user:Second? (waiting)" }));
        QVERIFY(!tutor->waiting());

        // A restart: a new screen on the same data folder shows them waiting, and they stay
        // while the probe says offline.
        tutor = makeTutor();
        QCOMPARE(conversation(*tutor), (QStringList { "user:First? (waiting)", "user:Second? (waiting)" }));
        QTRY_VERIFY(server.requestsTo(probePath).size() >= 4);
        QCOMPARE(server.requestsTo(chatPath).size(), 0);

        server.respond(probePath, online);
        QTRY_COMPARE_WITH_TIMEOUT(conversation(*tutor),
            (QStringList { "user:First?", "user:Second?", "bot:Because.", "bot:Because." }), 10000);
        QCOMPARE(questionsReceived(), (QStringList { "First?", "Second?" }));
        QCOMPARE(waitingTexts(), QStringList());
        // Nothing is left to send: another run and another screen send nothing more.
        awaitTask(tutor->sendOutbox());
        tutor = makeTutor();
        awaitTask(tutor->sendOutbox());
        QCOMPARE(questionsReceived(), (QStringList { "First?", "Second?" }));
        QCOMPARE(conversation(*tutor), QStringList());
    }

    // A question whose request went out and whose answer was lost may have reached the
    // service: it is kept, but goes again only on the student's word, after a restart too.
    void aLostAnswerWaitsForTheStudent()
    {
        server.respond(chatPath, ScriptedResponse::dropped(ScriptedResponse::Drop::BeforeHeaders));
        auto tutor = makeTutor();
        QSignalSpy snacks(tutor.get(), &LiveTeacherAudioState::snackBar);
        ask(*tutor, QStringLiteral("Why?"));
        QTRY_COMPARE(snacks.size(), 1);
        QCOMPARE(snacks.first().at(0).toString(), QString::fromUtf8(LiveTeacherAudioState::textFailure));
        QCOMPARE(conversation(*tutor), QStringList { "user:Why? (not sent)" });
        QCOMPARE(waitingTexts(), QStringList { "Why?" });

        server.respond(chatPath, ScriptedResponse::json(completion("Because.")));
        QTest::qWait(300); // the outbox's retries would have gone by now
        tutor = makeTutor();
        QCOMPARE(conversation(*tutor), QStringList { "user:Why? (not sent)" });
        QTest::qWait(200);
        QCOMPARE(questionsReceived(), QStringList { "Why?" });

        QVERIFY(tutor->sendAgain(tutor->messages()->waitingIds().constFirst()));
        QTRY_COMPARE(conversation(*tutor), (QStringList { "user:Why?", "bot:Because." }));
        QCOMPARE(questionsReceived(), (QStringList { "Why?", "Why?" }));
        QCOMPARE(waitingTexts(), QStringList());
    }

    // While its request is out, a waiting question is marked in the outbox: an app stopped
    // then finds it there as not sent, to send or delete, and sends nothing by itself.
    void aQuestionOutWhenTheAppStoppedComesBackNotSent()
    {
        server.respond(probePath, offline);
        auto tutor = makeTutor();
        ask(*tutor, QStringLiteral("Why?"));
        QTRY_COMPARE(waitingTexts(), QStringList { "Why?" });
        ScriptedResponse slow = ScriptedResponse::json(completion("Because."));
        slow.delay = 500ms;
        server.respond(chatPath, slow);
        server.respond(probePath, online);
        QTRY_COMPARE(server.requestsTo(chatPath).size(), 1);
        // The outbox and the marks beside it, as they are while the question is out.
        const QFileInfo outbox(TutorOutbox::forCurrentAccount()->filePath());
        QHash<QString, QByteArray> leftBehind;
        for (const QFileInfo &kept : outbox.dir().entryInfoList({ outbox.fileName() + u'*' }, QDir::Files)) {
            QFile file(kept.filePath());
            QVERIFY(file.open(QIODevice::ReadOnly));
            leftBehind.insert(kept.filePath(), file.readAll());
        }
        QCOMPARE(leftBehind.size(), 2);
        QVERIFY(TutorOutbox::forCurrentAccount()->entries().constFirst().unconfirmed);
        QTRY_COMPARE(conversation(*tutor), (QStringList { "user:Why?", "bot:Because." }));

        // Had the app stopped while the question was out, this is what the next start finds.
        tutor.reset();
        for (auto kept = leftBehind.cbegin(); kept != leftBehind.cend(); ++kept) {
            QFile file(kept.key());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(kept.value());
        }
        tutor = makeTutor();
        QCOMPARE(conversation(*tutor), QStringList { "user:Why? (not sent)" });
        QTest::qWait(200);
        QCOMPARE(server.requestsTo(chatPath).size(), 1);
        QVERIFY(tutor->deleteWaiting(tutor->messages()->waitingIds().constFirst()));
        QCOMPARE(waitingTexts(), QStringList());
        QCOMPARE(conversation(*tutor), QStringList());
    }

    // An outbox that cannot be changed cannot tell a question sent from one waiting: the
    // run stops before anything goes, and the student is told.
    void aReadOnlyOutboxStopsSendingAndSaysSo()
    {
        server.respond(probePath, offline);
        auto tutor = makeTutor();
        ask(*tutor, QStringLiteral("Why?"));
        QTRY_COMPARE(waitingTexts(), QStringList { "Why?" });
        const ReadOnlyFolder folder(QFileInfo(TutorOutbox::forCurrentAccount()->filePath()).path());
        if (!folder.locked)
            QSKIP("No way to make a folder read-only here");
        QSignalSpy snacks(tutor.get(), &LiveTeacherAudioState::snackBar);
        server.respond(probePath, online);
        QTRY_COMPARE(snacks.size(), 1);
        QVERIFY(snacks.first().at(0).toString().startsWith(
            QStringLiteral("The tutor's outbox cannot be changed")));
        QTest::qWait(300);
        QCOMPARE(server.requestsTo(chatPath).size(), 0);
        QCOMPARE(snacks.size(), 1);
        QCOMPARE(conversation(*tutor), QStringList { "user:Why? (waiting)" });
    }

    void refusedQuestionIsNotKept()
    {
        server.respond(chatPath, ScriptedResponse::json(R"({"error":{"message":"Incorrect API key"}})", 401));
        auto tutor = makeTutor();
        QSignalSpy snacks(tutor.get(), &LiveTeacherAudioState::snackBar);
        ask(*tutor, QStringLiteral("Why?"));
        QTRY_COMPARE(snacks.size(), 1);
        QCOMPARE(conversation(*tutor), QStringList { "user:Why?" });
        QCOMPARE(waitingTexts(), QStringList());
    }

    void deletingAWaitingQuestion()
    {
        server.respond(probePath, offline);
        auto tutor = makeTutor();
        ask(*tutor, QStringLiteral("Keep me"));
        QTRY_COMPARE(waitingTexts(), QStringList { "Keep me" });
        ask(*tutor, QStringLiteral("Delete me"));
        QTRY_COMPARE(tutor->messages()->waitingIds().size(), 2);
        const int deleted = tutor->messages()->waitingIds().last();
        QVERIFY(tutor->deleteWaiting(deleted));
        QVERIFY(!tutor->deleteWaiting(deleted));
        QCOMPARE(conversation(*tutor), QStringList { "user:Keep me (waiting)" });
        QCOMPARE(waitingTexts(), QStringList { "Keep me" });

        tutor = makeTutor();
        QCOMPARE(conversation(*tutor), QStringList { "user:Keep me (waiting)" });
        server.respond(probePath, online);
        QTRY_COMPARE_WITH_TIMEOUT(
            conversation(*tutor), (QStringList { "user:Keep me", "bot:Because." }), 10000);
        QCOMPARE(questionsReceived(), QStringList { "Keep me" });
    }

    void offlinePhotoQuestionWaitsAsText()
    {
        QTemporaryDir folder;
        auto picker = std::make_shared<OnePhoto>();
        picker->file = folder.filePath(QStringLiteral("photo.png"));
        QFile photo(picker->file);
        QVERIFY(photo.open(QIODevice::WriteOnly) && photo.write("png") == 3);
        photo.close();
        server.respond(probePath, offline);
        auto tutor = makeTutor();
        tutor->setImagePicker(picker);
        QSignalSpy snacks(tutor.get(), &LiveTeacherAudioState::snackBar);
        tutor->pickImageWithQuery(QStringLiteral("Solve this"));
        awaitTask(tutor->getImageAndAsk(QStringLiteral("Solve this")));
        QCOMPARE(conversation(*tutor), QStringList { "user:Solve this (waiting)" });
        QCOMPARE(waitingTexts(), QStringList { "Solve this" });
        QCOMPARE(snacks.size(), 1);
        QVERIFY(!tutor->processingImage());
        QCOMPARE(server.requestsTo(uploadPath).size(), 0);
    }

    void outboxBounds()
    {
        ConsoleCapture console;
        QTemporaryDir folder;
        TutorOutbox outbox(folder.filePath(QStringLiteral("outbox.json")));
        // Bytes count, not characters: é takes two.
        QCOMPARE(std::get<TutorOutbox::Refusal>(
                     outbox.add(QString(TutorOutbox::maxTextBytes / 2 + 1, QChar(0x00E9)))),
            TutorOutbox::Refusal::TooLong);
        for (int i = 0; i < TutorOutbox::maxQuestions; ++i)
            QVERIFY(std::holds_alternative<int>(outbox.add(QString::number(i))));
        QCOMPARE(std::get<TutorOutbox::Refusal>(outbox.add(QStringLiteral("one more"))),
            TutorOutbox::Refusal::Full);
        QCOMPARE(outbox.entries().size(), TutorOutbox::maxQuestions);

        // What is on disk is outside input too.
        QFile file(outbox.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(
            R"({"next_id":3,"questions":[{"id":1,"text":"fine"},{"id":"2","text":"bad id"},{"id":2,"text":7}]})");
        file.close();
        QCOMPARE(outbox.entries().size(), 1);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("{\"questions\": [ not JSON");
        file.close();
        QVERIFY(outbox.isEmpty());
        QCOMPARE(console.startingWith(QStringLiteral("Tutor outbox")).size(), 3);
        QVERIFY(std::holds_alternative<int>(outbox.add(QStringLiteral("after garbage"))));
        QCOMPARE(outbox.entries().first().text, QStringLiteral("after garbage"));
    }

    void preparedQuestionWaitsInTheBoxUnsent()
    {
        TutorDraft::put(QStringLiteral("Why is B right?"));
        auto tutor = makeTutor();
        QCOMPARE(tutor->inputText(), QStringLiteral("Why is B right?"));
        QCOMPARE(conversation(*tutor), QStringList());
        QCOMPARE(server.requestsTo(chatPath).size(), 0);
        tutor = makeTutor();
        QCOMPARE(tutor->inputText(), QString());
    }
};

QTEST_MAIN(tst_TutorOutbox)
#include "tst_TutorOutbox.moc"
