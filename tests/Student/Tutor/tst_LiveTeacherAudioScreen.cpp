/*
 * Loads the tutor's chat screen in a real window and drives it by keys, mouse clicks and direct
 * calls on LiveTeacherAudioState. A single TestHttpServer, shared by every test, plays the chat
 * completions service, and initTestCase writes its API, probe, upload and chat URLs into the
 * settings. Helpers walk the item tree to find items by objectName, find the tutor state, and
 * check whether an item is visible or a popup is open. The default chat answer is Markdown with a
 * formula; a test that scripts another answer puts the default back before it ends.
 */
#include "AccessibleNames.h"
#include "FakeVoice.h"
#include "Student/Tutor/LiveTeacherAudioState.h"
#include "TestHome.h"
#include "TestHttpServer.h"
#include "TestQml.h"

#include <QAccessible>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTextDocument>
#include <QtTest>

namespace {
// Always returns the same path, one that does not exist.
class FixedPicker : public ImagePicker {
public:
    QCoro::Task<std::optional<QString>> pick() override { co_return QStringLiteral("/no/such/photo.png"); }
};
// Ignores the file it is given and returns whatever url the test set.
class FixedUploader : public ImageUploader {
public:
    QString url;
    QCoro::Task<std::optional<QString>> upload(const QString &) override { co_return url; }
};
} // namespace

// The tutor's chat screen in a window, its chat service on loopback.
class TestLiveTeacherAudioScreen : public QObject {
    Q_OBJECT
private:
    TestHttpServer server;
    const QString chatPath = QStringLiteral("/v1/chat/completions");

    // Searches depth first, using takeLast as a stack, and includes the content item itself. An
    // empty name matches every item without an objectName, which tutorOf and the Cancel search
    // rely on.
    static QList<QQuickItem *> named(QQuickWindow *window, const QString &name)
    {
        QList<QQuickItem *> found;
        QList<QQuickItem *> pending { window->contentItem() };
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            if (item->objectName() == name)
                found << item;
            pending << item->childItems();
        }
        return found;
    }

    // Each character is sent as a single key click through toLatin1, so the text must be plain
    // Latin-1.
    static void type(QQuickWindow *window, const QString &text)
    {
        for (const QChar c : text)
            QTest::keyClick(window, c.toLatin1());
    }

    static LiveTeacherAudioState *tutorOf(QQuickWindow *window)
    {
        // The state is looked for first as a QObject child of the window, then as the "tutorState"
        // property of an unnamed item; the result is nullptr when neither exists, so callers retry
        // inside QTRY.
        const QList<LiveTeacherAudioState *> states = window->findChildren<LiveTeacherAudioState *>();
        if (!states.isEmpty())
            return states.first();
        for (QQuickItem *item : named(window, QString()))
            if (auto *state = item->property("tutorState").value<LiveTeacherAudioState *>())
                return state;
        return nullptr;
    }

    static bool shown(QQuickWindow *window, const QString &name)
    {
        // True if any item of that name is visible, since a name can occur more than once.
        for (QQuickItem *item : named(window, name))
            if (item->isVisible())
                return true;
        return false;
    }

    // Whether the popup (a sheet or dialog) of that name is open.
    static bool opened(QQuickWindow *window, const QString &name)
    {
        QObject *popup = TestQml::namedObject(window, name);
        // A missing popup counts as closed.
        return popup && popup->property("opened").toBool();
    }

private slots:
    void initTestCase()
    {
        server.respond(QStringLiteral("/probe"), ScriptedResponse::html("<html></html>"));
        // The API, probe, upload and chat URLs all point at this loopback server.
        TestHome::writeSettings(server.url(QStringLiteral("/crm/api")), server.url(QStringLiteral("/probe")),
            server.url(QStringLiteral("/crm/api/upload_temp_image")), server.url(chatPath));
        server.respond(chatPath,
            ScriptedResponse::json(
                "{\"choices\":[{\"message\":{\"content\":\"## Roots\\n\\nThey are $x = 2$.\"}}]}"));
    }

    void typedQuestionAndAnswerAsBubbles()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Tutor/LiveTeacherAudio"));
        QVERIFY(window);
        LiveTeacherAudioState *tutor = nullptr;
        QTRY_VERIFY((tutor = tutorOf(window)));
        // The greeting comes with the first frame.
        QTRY_COMPARE(tutor->messages()->count(), 1);

        QList<QQuickItem *> fields;
        QTRY_VERIFY(!(fields = named(window, QStringLiteral("questionField"))).isEmpty());
        QQuickItem *field = fields.first();
        field->forceActiveFocus();
        QTRY_VERIFY(field->hasActiveFocus());
        // The question includes markup and an image tag; the checks below show it is kept and
        // displayed as plain text.
        type(window, QStringLiteral("<b>x</b> <img src=http://evil.test/a.png>"));
        QTest::keyClick(window, Qt::Key_Return); // a line break, not a send
        // Return alone added a line break and sent nothing.
        QCOMPARE(server.requestsTo(chatPath).size(), 0);
        type(window, QStringLiteral("roots?"));
        QTest::keyClick(window, Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(server.requestsTo(chatPath).size(), 1);
        // The request body joins both typed lines with an escaped \n inside the JSON.
        QVERIFY(server.requestsTo(chatPath).first().body.contains(
            "<b>x</b> <img src=http://evil.test/a.png>\\nroots?"));
        // Three messages: the greeting, the question and the answer; the input field is empty
        // after sending.
        QTRY_COMPARE(tutor->messages()->count(), 3);
        QCOMPARE(field->property("text").toString(), QString());

        // Newest at the bottom: the answer under the question, on the left; the question on the right.
        QList<QQuickItem *> texts;
        QTRY_COMPARE((texts = named(window, QStringLiteral("messageText"))).size(), 3);
        QQuickItem *question = nullptr;
        QQuickItem *answer = nullptr;
        for (QQuickItem *text : texts) {
            // Each bubble is read through its text document, so the checks see the text that is
            // actually shown rather than the source string.
            auto *document = text->property("textDocument").value<QQuickTextDocument *>();
            const QString plain = document->textDocument()->toPlainText();
            if (plain.contains(QStringLiteral("roots?")))
                question = text;
            else if (plain.contains(QStringLiteral("Roots")))
                answer = text;
        }
        QVERIFY(question && answer);
        auto *questionDocument
            = question->property("textDocument").value<QQuickTextDocument *>()->textDocument();
        // The tags appear as literal characters in the plain text, which shows they were not
        // interpreted as rich text.
        QVERIFY(questionDocument->toPlainText().contains(
            QStringLiteral("<b>x</b> <img src=http://evil.test/a.png>")));
        // Both boxes are mapped to scene coordinates so their positions can be compared across
        // different parents.
        const QRectF questionBox = question->mapRectToScene(question->boundingRect());
        const QRectF answerBox = answer->mapRectToScene(answer->boundingRect());
        QVERIFY(answerBox.top() > questionBox.bottom());
        QVERIFY(questionBox.center().x() > window->width() / 2);
        QVERIFY(answerBox.center().x() < window->width() / 2);
        QVERIFY(!tutor->waiting());
    }

    void photoThatCannotBeLoaded()
    {
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Tutor/LiveTeacherAudio"));
        QVERIFY(window);
        LiveTeacherAudioState *tutor = nullptr;
        QTRY_VERIFY((tutor = tutorOf(window)));
        auto uploader = std::make_shared<FixedUploader>();
        // The server has no route for this path, so loading the photo from it fails.
        uploader->url = server.url(QStringLiteral("/uploads/missing.png")); // answers 404
        tutor->setImageUploader(uploader);
        tutor->setImagePicker(std::make_shared<FixedPicker>());
        tutor->pickImageWithQuery(QString());
        tutor->getImage(0);
        // Picking and then getImage(0) bring the conversation to three messages.
        QTRY_COMPARE(tutor->messages()->count(), 3);
        auto failedShown = [&] {
            for (QQuickItem *item : named(window, QStringLiteral("photoFailed")))
                if (item->isVisible())
                    return true;
            return false;
        };
        QTRY_VERIFY(failedShown());
        // The rest of the conversation is drawn as usual.
        QTRY_COMPARE(named(window, QStringLiteral("messageText")).size(), 3);
    }

    // "Lumeno is typing..." and the snack bar are read out while they show, and gone for
    // screen readers once hidden.
    void hiddenStatusTextsAreHiddenFromScreenReaders()
    {
        // Accessibility is switched on so that accessibleNames can read what a screen reader would
        // find.
        QAccessible::setActive(true);
        // A 401 delayed by 400 ms keeps the typing strip up long enough to be seen before the
        // failure notice replaces it.
        ScriptedResponse refused = ScriptedResponse::json("{\"error\":{}}", 401);
        refused.delay = std::chrono::milliseconds(400);
        server.respond(chatPath, refused);
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Tutor/LiveTeacherAudio"));
        QVERIFY(window);
        LiveTeacherAudioState *tutor = nullptr;
        QTRY_VERIFY((tutor = tutorOf(window)));
        const QString typing = QStringLiteral("Lumeno is typing...");
        const QString failure = QStringLiteral("Error: Unable to get response. Please try again.");
        QVERIFY(!accessibleNames(window).contains(typing));
        tutor->setInputText(QStringLiteral("Why?"));
        tutor->sendText();
        QTRY_VERIFY(accessibleNames(window).contains(typing));
        QTRY_VERIFY(accessibleNames(window).contains(failure));
        QVERIFY(!tutor->waiting());
        QVERIFY(!accessibleNames(window).contains(typing));
        // The snack bar hides on its own, within 6 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!shown(window, QStringLiteral("snackBar")), 6000);
        QVERIFY(!accessibleNames(window).contains(failure));
        // Puts the default answer back for the tests that follow on the shared server.
        server.respond(chatPath,
            ScriptedResponse::json(
                "{\"choices\":[{\"message\":{\"content\":\"## Roots\\n\\nThey are $x = 2$.\"}}]}"));
    }

    // The attachment sheet asks nothing yet, so the tutor says nothing; "Cancel" closes it.
    void attachmentSheetWithCancel()
    {
        // Requests from earlier tests are cleared so that the zero count below belongs to this
        // test alone.
        server.clearRequests();
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Tutor/LiveTeacherAudio"));
        QVERIFY(window);
        LiveTeacherAudioState *tutor = nullptr;
        QTRY_VERIFY((tutor = tutorOf(window)));
        QTRY_COMPARE(named(window, QStringLiteral("attachButton")).size(), 1);
        QQuickItem *attach = named(window, QStringLiteral("attachButton")).first();
        const QPointF centre = attach->mapToScene(QPointF(attach->width() / 2, attach->height() / 2));
        // Clicks the button's centre, mapped to scene coordinates.
        QTest::mouseClick(window, Qt::LeftButton, {}, centre.toPoint());
        QTRY_VERIFY(opened(window, QStringLiteral("imageSourceSheet")));
        QVERIFY(!tutor->waiting());
        QVERIFY(!shown(window, QStringLiteral("typingStrip")));
        QQuickItem *cancel = nullptr;
        // The inherits check keeps only the item delegate labelled Cancel and skips other visible
        // items with the same text.
        QTRY_VERIFY([&] {
            for (QQuickItem *item : named(window, QString()))
                if (item->property("text").toString() == QLatin1String("Cancel") && item->isVisible()
                    && item->inherits("QQuickItemDelegate"))
                    cancel = item;
            return cancel != nullptr;
        }());
        const QPointF at = cancel->mapToScene(QPointF(cancel->width() / 2, cancel->height() / 2));
        QTest::mouseClick(window, Qt::LeftButton, {}, at.toPoint());
        QTRY_VERIFY(!opened(window, QStringLiteral("imageSourceSheet")));
        QVERIFY(!tutor->waiting());
        QCOMPARE(server.requestsTo(chatPath).size(), 0);
    }

    // The microphone, the live transcription card and the stop-speaking button, by keyboard.
    void voiceControls()
    {
        ScriptedRecognizer recognizer; // the newest recogniser is the shared one
        QList<ScriptedSpeechEngine::Spoken> spoken;
        int stops = 0;
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Tutor/LiveTeacherAudio"));
        QVERIFY(window);
        QTRY_VERIFY(tutorOf(window));
        LiveTeacherAudioState *tutor = tutorOf(window);
        // The scripted engine records each spoken text and counts the stop calls.
        tutor->setSpeechEngine(std::make_unique<ScriptedSpeechEngine>(&spoken, &stops));
        QTRY_COMPARE(named(window, QStringLiteral("microphone")).size(), 1);
        QQuickItem *mic = named(window, QStringLiteral("microphone")).first();
        QQuickItem *card = named(window, QStringLiteral("liveTranscription")).first();
        QQuickItem *stop = named(window, QStringLiteral("stopSpeaking")).first();

        // Ctrl+M starts listening; the card stays hidden until a partial result arrives.
        QTest::keyClick(window, Qt::Key_M, Qt::ControlModifier);
        QVERIFY(tutor->listening());
        QVERIFY(!card->isVisible());
        recognizer.partial(QStringLiteral("what is a prime"));
        QTRY_VERIFY(card->isVisible());
        // An empty final result hides the card again.
        recognizer.final(QString());
        QTRY_VERIFY(!card->isVisible());
        // With the microphone focused by Tab, Return turns listening off.
        mic->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(window, Qt::Key_Return);
        QVERIFY(!tutor->listening());

        QVERIFY(!stop->isVisible());
        tutor->speak(QStringLiteral("$x^2$"));
        // The formula is read as words before it reaches the engine.
        QCOMPARE(spoken.last().text, QStringLiteral("x squared."));
        QTRY_VERIFY(stop->isVisible());
        // Ctrl+Period stops speaking, which is counted once by the engine.
        QTest::keyClick(window, Qt::Key_Period, Qt::ControlModifier);
        QVERIFY(!tutor->speaking());
        QCOMPARE(stops, 1);
        QTRY_VERIFY(!stop->isVisible());
    }
};

QTEST_MAIN(TestLiveTeacherAudioScreen)
#include "tst_LiveTeacherAudioScreen.moc"
