// The exam screens in the app's own window, against a real HTTP server on loopback: from
// the set-up screen through the exam to the result and back, with mouse and keyboard.
#include "ApiTestRig.h"
#include "AwaitTask.h"
#include "BackButton.h"
#include "TestQml.h"

#include "AppStartup.h"
#include "Library/JsonRecord.h"
#include "Library/LoaderOverlay.h"
#include "Library/Navigator.h"

#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>
#include <optional>

namespace {
using Fields = QList<QPair<QString, QString>>;
const QString createEndpoint = QStringLiteral("/student/exam/create");
const QString finishEndpoint = QStringLiteral("/student/exam/finish");

// Two questions; the first has no third option, and its fourth is the number 1.0.
const QByteArray createAnswer = R"({"status":"success","data":{"exam_id":9,"tutorial_id":101,"student_id":2,
    "questions":[{"id":31,"question":"Which value of x makes 3(x - 1) = 9 true?","option1":"2","option2":"3",
    "option3":null,"option4":1.0,"answer":"option4"},
    {"id":32,"question":"Solve 5x - 10 = 0.","option1":"x = -2","option2":"x = 0","option3":"x = 2",
    "option4":"x = 10","answer":"option3"}]}})";
const QByteArray finishAnswer = R"({"status":"success","data":{"total_number":100,"number_of_questions":2,
    "passing_marks":50,"right_answers":1,"wrong_answers":1,"exam_status":"Pass"}})";
} // namespace

class tst_ExamTakingScreens : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ApiTestRig> m_rig;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QQuickWindow *m_window = nullptr;
    QPoint m_lastClick;

    static QQuickItem *findItem(QQuickItem *item, const QString &name)
    {
        if (item->objectName() == name && item->isVisible())
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = findItem(child, name))
                return found;
        return nullptr;
    }

    QQuickItem *item(const char *name) const
    {
        return findItem(m_window->contentItem(), QString::fromLatin1(name));
    }

    // Waits for the control to show and stop moving (pages and sheets slide in), then clicks
    // it: in its middle, or `aboveBottom` pixels above its lower edge.
    bool click(const char *name, std::optional<qreal> aboveBottom = {})
    {
        QQuickItem *target = nullptr;
        if (!QTest::qWaitFor([&] { return (target = item(name)) != nullptr; }))
            return false;
        QPointF before;
        // Settled or not after the time-out, the click goes to where it is now.
        (void)QTest::qWaitFor([&] {
            const QPointF now = target->mapToScene(QPointF(0, 0));
            const bool still = now == before;
            before = now;
            QTest::qWait(60);
            return still;
        });
        const qreal y = aboveBottom ? target->height() - *aboveBottom : target->height() / 2;
        m_lastClick = target->mapToScene(QPointF(target->width() / 2, y)).toPoint();
        QTest::mouseClick(m_window, Qt::LeftButton, {}, m_lastClick);
        return true;
    }

    QString text(const char *name) const
    {
        QQuickItem *found = item(name);
        return found ? found->property("text").toString() : QString();
    }

    // The item's box in the window.
    QRectF box(const char *name) const
    {
        QQuickItem *found = item(name);
        return found ? found->mapRectToScene(QRectF(0, 0, found->width(), found->height())) : QRectF();
    }

    bool wholeInWindow(const char *name) const
    {
        const QRectF shown = box(name);
        return !shown.isEmpty() && QRectF(0, 0, m_window->width(), m_window->height()).contains(shown);
    }

    // From the set-up screen through both questions (A each) to the result, by mouse.
    void takeTheExamToItsResult()
    {
        QVERIFY(click("startTest"));
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("Test"));
        QObject *state = nullptr;
        QTRY_VERIFY((state = testState()));
        state->setProperty("answerLockMs", 0);
        QVERIFY(click("choiceA"));
        QTRY_COMPARE(text("counterText"), QStringLiteral("Question 2/2"));
        QVERIFY(click("choiceA"));
        QVERIFY(click("submitForResults"));
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("ExamComplete"));
        QTRY_VERIFY(item("continueStudy") && item("continueStudy")->hasActiveFocus());
    }

    QObject *testState() const
    {
        for (QQuickItem *up = item("progressText"); up; up = up->parentItem())
            for (QObject *child : up->children())
                if (child->inherits("TestState"))
                    return child;
        return nullptr;
    }

private slots:
    void init()
    {
        m_rig = std::make_unique<ApiTestRig>();
        // Signed in at this school: the hand-in reads the exam history with the token first.
        awaitTask(RestClient::storeUser("ada@example.org", "41", "tok-exam-taking", "student"));
        m_rig->respond(
            QStringLiteral("/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
        m_rig->respond(createEndpoint, ScriptedResponse::json(createAnswer));
        m_rig->respond(finishEndpoint, ScriptedResponse::json(finishAnswer));
        m_engine = std::make_unique<QQmlApplicationEngine>();
        TestQml::prepare(*m_engine);
        m_window = qobject_cast<QQuickWindow *>(AppStartup::loadShell(*m_engine));
        QVERIFY(m_window);
        AppStartup::placeAndShow(m_window);
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The tutorial screen stands below; the set-up screen is opened with its record.
        Navigator::instance()->replaceAll(QStringLiteral("forgot"));
        Navigator::instance()->push(QStringLiteral("veryfy"));
        Navigator::instance()->push(QStringLiteral("StartYourExam"),
            { { "tutorial",
                QVariant::fromValue(JsonRecord(QVariantMap { { "id", 101 }, { "subject_id", 1 },
                    { "grade_id", 3 }, { "subject_name", "Mathematics" }, { "title", "Linear Equations" },
                    { "allowed_time", 30 }, { "load_q_per_exam", 2 }, { "passing_marks", 50 } })) } });
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("StartYourExam"));
        QTRY_COMPARE(text("examSubject"), QStringLiteral("MATHEMATICS"));
    }

    void cleanup()
    {
        m_engine.reset();
        m_window = nullptr;
        m_rig.reset();
        LoaderOverlay::instance()->hide();
    }

    void examFromStartToResultAndBack()
    {
        QCOMPARE(text("examTypeValue"), QStringLiteral("Tutorial Specific"));
        QVERIFY(click("examTypeBox"));
        QVERIFY(click("examType_2"));
        QTRY_COMPARE(text("examTypeValue"), QStringLiteral("Medium Order"));
        QTRY_VERIFY(!item("examType_2")); // the sheet has closed
        QTest::keyClick(m_window, Qt::Key_Return); // the keyboard's way: Enter on the start button

        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("Test"));
        QCOMPARE(
            m_rig->requestsTo(createEndpoint).first().field("exam_type"), QStringLiteral("Medium Order"));
        QTRY_COMPARE(text("remaining"), QStringLiteral("2 remaining"));
        QVERIFY(
            item("choiceA") && item("choiceB") && !item("choiceC") && item("choiceD") && !item("choiceE"));
        QObject *state = testState();
        QVERIFY(state);

        // A double click answers one question only, though the next card is under the pointer.
        QVERIFY(click("choiceD"));
        QTest::mouseClick(m_window, Qt::LeftButton, {}, m_lastClick, 50);
        QTRY_COMPARE(text("progressText"), QStringLiteral("Progress: 50%"));
        QTest::qWait(100);
        QCOMPARE(state->property("questionIndex").toInt(), 1);

        // Back once: D shows as chosen, and the progress stays. "Next" keeps it; then back
        // again and the keyboard: B, then 3 for C. The buttons stay where they were.
        const QRectF previousBox = box("previousQuestion");
        QVERIFY(click("previousQuestion"));
        QTRY_COMPARE(text("counterText"), QStringLiteral("Question 1/2"));
        QCOMPARE(text("progressText"), QStringLiteral("Progress: 50%"));
        QVERIFY(item("choiceD")->property("chosen").toBool());
        QVERIFY(!item("choiceA")->property("chosen").toBool());
        QVERIFY(!item("previousQuestion"));
        const QRectF nextBox = box("nextQuestion");
        QVERIFY(nextBox.left() > previousBox.right() - 1 && nextBox.top() == previousBox.top());
        QVERIFY(click("nextQuestion"));
        QTRY_COMPARE(text("counterText"), QStringLiteral("Question 2/2"));
        QCOMPARE(box("previousQuestion"), previousBox);
        QVERIFY(!item("nextQuestion"));
        QVERIFY(click("previousQuestion"));
        QTRY_COMPARE(text("counterText"), QStringLiteral("Question 1/2"));
        state->setProperty("answerLockMs", 0);
        QTest::keyClick(m_window, Qt::Key_B);
        QTRY_COMPARE(text("counterText"), QStringLiteral("Question 2/2"));
        QTest::keyClick(m_window, Qt::Key_3);
        QTRY_COMPARE(text("remaining"), QStringLiteral("0 remaining"));
        QVERIFY(click("submitForResults"));

        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("ExamComplete"));
        // The exam record came through the screens unchanged: 1.0 is still 1.0.
        QCOMPARE(m_rig->requestsTo(finishEndpoint).size(), 1);
        QCOMPARE(m_rig->requestsTo(finishEndpoint).first().field("answers"),
            QStringLiteral(
                R"([{"exam_id":9,"tutorial_id":101,"student_id":2,"question_id":31,"answerKey":"option2","answerValue":"3","answer":"option4"},)"
                R"({"exam_id":9,"tutorial_id":101,"student_id":2,"question_id":32,"answerKey":"option3","answerValue":"x = 2","answer":"option3"}])"));
        QTRY_COMPARE(text("scoreFigure"), QStringLiteral("50%"));
        QCOMPARE(Navigator::instance()->depth(), 5);

        QTRY_VERIFY(item("continueStudy")->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("veryfy"));
        QCOMPARE(Navigator::instance()->depth(), 2);
    }

    // At the default size the start button shows whole, and a click on the lowest line of
    // its label starts the exam: nothing along the window's bottom edge takes the click.
    void startButtonTakesAClickAnywhereOnIt()
    {
        QCOMPARE(m_window->size(), QSize(1000, 700));
        QTRY_VERIFY(wholeInWindow("startTest"));
        QVERIFY(click("startTest", 3));
        QTRY_COMPARE(m_rig->requestsTo(createEndpoint).size(), 1);
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("Test"));
    }

    // The question card holds its question and choices, whatever their number.
    void questionCardHoldsItsContent()
    {
        QVERIFY(click("startTest"));
        QTRY_VERIFY(item("choiceD"));
        // Once the page has slid in and laid out.
        for (const char *name : { "questionBadge", "questionText", "choiceA", "choiceD" })
            QTRY_VERIFY2(box("examCard").contains(box(name)), name);
    }

    // One exam, one hand-in: on the result the back keys do nothing (beneath it lies the
    // handed-in exam), and a second quick Enter does not close a screen further down.
    void resultIsLeftOnlyByItsButtonAndOnce()
    {
        takeTheExamToItsResult();
        if (QTest::currentTestFailed())
            return;
        // At the default size the result fits: the counts stand apart, the button shows.
        QTRY_VERIFY(wholeInWindow("continueStudy"));
        const QRectF total = box("statTotal"), correct = box("statCorrect"), wrong = box("statWrong");
        QVERIFY(total.right() <= correct.left() && correct.right() <= wrong.left());
        QVERIFY(wholeInWindow("statWrong"));

        QTest::keyClick(m_window, Qt::Key_Escape);
        QTest::keyClick(m_window, Qt::Key_Left, Qt::AltModifier);
        clickBackButton(m_window);
        QTest::qWait(300); // a pop would have been asked for by now
        QCOMPARE(Navigator::instance()->currentScreen(), QStringLiteral("ExamComplete"));
        QCOMPARE(Navigator::instance()->depth(), 5);
        QCOMPARE(m_rig->requestsTo(finishEndpoint).size(), 1);

        QTest::keyClick(m_window, Qt::Key_Return);
        QTest::keyClick(m_window, Qt::Key_Return);
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("veryfy"));
        QTest::qWait(300);
        QCOMPARE(Navigator::instance()->depth(), 2);
        QCOMPARE(m_rig->requestsTo(finishEndpoint).size(), 1);
    }

    // The arrow and Alt+Left ask like the close button (and Esc); the exam is left
    // only on "YES, CANCEL".
    void everyWayBackAsksBeforeCancelling_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("back arrow") << "arrow";
        QTest::newRow("Alt+Left") << "alt-left";
    }

    void everyWayBackAsksBeforeCancelling()
    {
        QFETCH(QString, way);
        const auto goBack = [&] {
            if (way == "arrow")
                QVERIFY(click("backButton"));
            else
                QTest::keyClick(m_window, Qt::Key_Left, Qt::AltModifier);
        };
        QVERIFY(click("startTest"));
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("Test"));
        QTRY_VERIFY(!item("startTest")); // the set-up screen, with an arrow of its own, has gone
        goBack();
        QVERIFY(click("continueExam"));
        QTRY_VERIFY(!item("continueExam"));
        QCOMPARE(Navigator::instance()->currentScreen(), QStringLiteral("Test"));
        goBack();
        QVERIFY(click("confirmCancelExam"));
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("StartYourExam"));
        QCOMPARE(m_rig->requestsTo(finishEndpoint).size(), 0);
    }

    void cancellingReturnsToTheSetUpWithTheTypeKept()
    {
        QVERIFY(click("examTypeBox"));
        QVERIFY(click("examType_3"));
        QTRY_COMPARE(text("examTypeValue"), QStringLiteral("Higher Order"));
        QTRY_VERIFY(!item("examType_3"));
        QTest::keyClick(m_window, Qt::Key_Return); // the keyboard's way: Enter on the start button
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("Test"));
        QTRY_VERIFY(item("choiceA"));
        QTest::qWait(400);
        QTest::keyClick(m_window, Qt::Key_A);
        QTRY_COMPARE(text("remaining"), QStringLiteral("1 remaining"));

        // Esc asks; "CONTINUE EXAM" keeps the exam as it was.
        QTest::keyClick(m_window, Qt::Key_Escape);
        QVERIFY(click("continueExam"));
        QTRY_VERIFY(!item("continueExam"));
        QCOMPARE(text("remaining"), QStringLiteral("1 remaining"));
        QVERIFY(click("cancelExam"));
        QVERIFY(click("confirmCancelExam"));

        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("StartYourExam"));
        QCOMPARE(m_rig->requestsTo(finishEndpoint).size(), 0);
        QTRY_COMPARE(text("examTypeValue"), QStringLiteral("Higher Order"));
        QTRY_VERIFY(item("startTest")->hasActiveFocus());
        QTest::keyClick(m_window, Qt::Key_Return); // the keyboard's way: Enter on the start button
        QTRY_COMPARE(m_rig->requestsTo(createEndpoint).size(), 2);
        QCOMPARE(m_rig->requestsTo(createEndpoint).last().field("exam_type"), QStringLiteral("Higher Order"));
        QTRY_COMPARE(Navigator::instance()->currentScreen(), QStringLiteral("Test"));
        QTRY_COMPARE(text("remaining"), QStringLiteral("2 remaining"));
    }

    void picturesAndAnimationsMove()
    {
        QQmlComponent component(m_engine.get());
        component.setData(R"(
            import QtQuick
            import Qt.labs.lottieqt
            Window {
                width: 600; height: 300; visible: true
                property alias medal: medal
                property alias sheet: sheet
                property alias gif: gif
                Row {
                    LottieAnimation { id: medal; width: 300; height: 300; autoPlay: false
                                      source: "qrc:/assets/Data/gold-medal-lottie.json" }
                    LottieAnimation { id: sheet; width: 300; height: 300; autoPlay: false
                                      source: "qrc:/assets/Data/exam.json" }
                }
                AnimatedImage { id: gif; source: "qrc:/assets/Images/exam_complete.gif"; visible: false }
                Image { source: "qrc:/assets/Images/icons8-approval-64.png"; objectName: "approval" }
            })",
            QUrl());
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(root->property("gif").value<QObject *>()->property("frameCount").toInt(), 24);

        for (const char *name : { "medal", "sheet" }) {
            QObject *animation = root->property(name).value<QObject *>();
            QTRY_COMPARE(animation->property("status").toInt(), 2); // Ready
            QVERIFY(animation->property("endFrame").toInt() >= 100);
            const QRect box
                = qobject_cast<QQuickItem *>(animation)->mapRectToScene(QRectF(0, 0, 300, 300)).toRect();
            QList<QImage> frames;
            for (int frame : { 0, 35, 70 }) {
                QMetaObject::invokeMethod(animation, "gotoAndStop", Q_ARG(int, frame));
                QTest::qWait(100);
                frames << window->grabWindow().copy(box);
            }
            QVERIFY2(frames[0] != frames[1] && frames[1] != frames[2], name);
            // Something is drawn: more than a flat colour or two.
            QSet<QRgb> colours;
            for (int y = 0; y < frames[1].height(); y += 10)
                for (int x = 0; x < frames[1].width(); x += 10)
                    colours.insert(frames[1].pixel(x, y));
            QVERIFY2(colours.size() > 4, name);
        }
    }
};

QTEST_MAIN(tst_ExamTakingScreens)
#include "tst_ExamTakingScreens.moc"
