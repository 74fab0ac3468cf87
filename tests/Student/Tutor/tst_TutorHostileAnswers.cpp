#include "FakeVoice.h"
#include "Student/Tutor/LiveTeacherAudioState.h"
#include "Student/Tutor/TutorMarkdown.h"
#include "TestHttpServer.h"

#include <QtTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

const QString chatPath = QStringLiteral("/v1/chat/completions");

// A chat answer whose content is `content` as it stands: bytes that are not UTF-8 stay so,
// and each "<lone>" becomes a JSON escape of half a UTF-16 pair.
QByteArray completion(QByteArray content)
{
    content.replace("\\", "\\\\").replace("\"", "\\\"").replace("\n", "\\n").replace("<lone>", "\\ud800");
    return "{\"choices\":[{\"index\":0,\"message\":{\"role\":\"assistant\",\"content\":\"" + content
        + "\"},\"finish_reason\":\"stop\"}]}";
}

// A macro chain whose expansion doubles at each of its 26 steps.
QByteArray doublingMacros()
{
    QByteArray tex = "\\def\\a{x}";
    for (char name = 'b'; name <= 'z'; ++name)
        tex += QByteArray("\\def\\") + name + "{\\" + char(name - 1) + "\\" + char(name - 1) + "}";
    return tex + "\\z";
}

QByteArray manyFormulas(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += "$x_{" + QByteArray::number(i) + "}$ ";
    return text;
}

} // namespace

// Answers built to crash or freeze the chat, through the tutor as the app runs it: each is
// shown and read aloud within bounds, and the next question is answered.
class TestTutorHostileAnswers : public QObject {
    Q_OBJECT
private:
    TestHttpServer server;
    QList<ScriptedSpeechEngine::Spoken> spoken;
    int speechStops = 0;

private slots:
    void hostileAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("shown"); // false: the reply is refused, and the next one counts
        QTest::newRow("20,000 nested braces")
            << "$$" + QByteArray(20000, '{') + "x" + QByteArray(20000, '}') + "$$" << true;
        QTest::newRow("unclosed nested braces") << "$\\frac" + QByteArray(20000, '{') + "$" << true;
        QTest::newRow("doubling macro chain") << "$$" + doublingMacros() + "$$" << true;
        QTest::newRow("huge rule") << QByteArray("Look: $$\\rule{1000ex}{500ex}$$") << true;
        QTest::newRow("8,000 formulas") << manyFormulas(8000) << true;
        // Under the chat answer's cap, far over what is shown and read aloud: cut with its note.
        QTest::newRow("900 KB of text") << QByteArray("word ").repeated(180 * 1024) << true;
        // Over the cap: refused like a broken reply.
        QTest::newRow("2 MB of text") << QByteArray("word ").repeated(400 * 1024) << false;
        QTest::newRow("invalid UTF-8") << QByteArray("bad \xff\xfe\xc3( bytes $\xe2\x28\xa1$ end") << false;
        QTest::newRow("half characters") << QByteArray("odd <lone> text $x<lone>$ and $$<lone>$$") << true;
        QTest::newRow("lone $$") << "Start $$ " + QByteArray("and then more text ").repeated(10000) << true;
        QTest::newRow("unclosed markup") << QByteArray("![[<a_ *_ ").repeated(6000) << true;
    }

    void hostileAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, shown);
        spoken.clear();
        auto tutor = std::make_unique<LiveTeacherAudioState>();
        tutor->setSpeechEngine(std::make_unique<ScriptedSpeechEngine>(&spoken, &speechStops));
        tutor->setChatClient(std::make_shared<HttpChatClient>(server.url(chatPath),
            QStringLiteral("sk-test-not-real"), TutorTimeouts { 5000ms, 5000ms, 5000ms }));
        tutor->firstFrameDrawn();
        TutorMessageModel *messages = tutor->messages();

        server.respond(chatPath, ScriptedResponse::json(completion(answer)));
        tutor->setInputText(QStringLiteral("Hostile?"));
        tutor->sendText();
        if (!shown) {
            QTRY_VERIFY_WITH_TIMEOUT(!tutor->waiting(), 20000);
            QCOMPARE(messages->count(), 2);
            server.respond(chatPath, ScriptedResponse::json(completion("Fine.")));
            tutor->setInputText(QStringLiteral("Again?"));
            tutor->sendText();
        }
        QTRY_COMPARE_WITH_TIMEOUT(messages->count(), shown ? 3 : 4, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(spoken.size(), 1, 20000);
        // A long answer is made on a worker thread: its bubble is empty for a moment.
        QString html;
        QTRY_VERIFY_WITH_TIMEOUT(
            !(html = messages->data(messages->index(0), TutorMessageModel::HtmlRole).toString()).isEmpty(),
            20000);
        const bool cut = messages->data(messages->index(0), TutorMessageModel::TextRole).toString().size()
            > TutorMarkdown::maxAnswerLength;
        QCOMPARE(html.contains(TutorMarkdown::shortenedNote()), cut);
        QCOMPARE(spoken.first().text.endsWith(TutorMarkdown::shortenedNote()), cut);
        QVERIFY(spoken.first().text.size() <= 2 * TutorMarkdown::maxAnswerLength);

        server.respond(chatPath, ScriptedResponse::json(completion("The next answer is $x = 2$.")));
        tutor->setInputText(QStringLiteral("And now?"));
        tutor->sendText();
        QTRY_COMPARE_WITH_TIMEOUT(messages->count(), shown ? 5 : 6, 20000);
        QCOMPARE(messages->data(messages->index(0), TutorMessageModel::TextRole).toString(),
            QStringLiteral("The next answer is $x = 2$."));
        QTRY_COMPARE_WITH_TIMEOUT(spoken.size(), 2, 20000);
        QCOMPARE(spoken.last().text, QStringLiteral("The next answer is x equals 2."));
    }
};

QTEST_MAIN(TestTutorHostileAnswers)
#include "tst_TutorHostileAnswers.moc"
