#include "ApiTestRig.h"
#include "CachedLesson.h"
#include "SubjectScreen.h"
#include "TestQml.h"

#include "Library/FileCache.h"
#include "Student/Tutorials/SubjectState.h"
#include "Student/Tutorials/VideoControls.h"

#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QtTest>

// The subject screen's player at the window's default size: a 16:9 block as wide as the
// window up to 45% of its height, its control bar kept to the block's foot, and the current
// card's play/pause button driving the player. The video is a saved copy played offline.
class TestSubjectPlayerBlock : public QObject {
    Q_OBJECT
private:
    // The subject screen with the saved copy of "Fractions" loaded, offline.
    struct Screen {
        QTemporaryDir folder;
        ApiTestRig rig;
        QString url;
        QQmlApplicationEngine engine;
        QQuickWindow *window = nullptr;
        SubjectState *subject = nullptr;
        ~Screen() { FileCache::instance().remove(url); }
    };

    static bool open(Screen &screen)
    {
        QString error;
        screen.url = cacheTestLesson(screen.rig, screen.folder.path(), &error);
        if (screen.url.isEmpty()) {
            qWarning() << error;
            return false;
        }
        screen.rig.respond(QStringLiteral("/student/tutorials/5"),
            ScriptedResponse::json(
                QStringLiteral(R"({"status":"success","data":[{"id":7,"title":"Fractions",)"
                               R"("is_exam":1,"video_url":"%1"}]})")
                    .arg(screen.url)
                    .toUtf8()));
        screen.window = showSubjectScreen(screen.engine);
        if (!screen.window || !QTest::qWaitFor([&] {
                return (screen.subject = TestQml::stateOf<SubjectState>(screen.window))
                    && screen.subject->tutorials()->status() == Fetch::Finished;
            }))
            return false;
        // The list has loaded: offline from here, the saved copy plays.
        screen.rig.connectivity.types = QSet<ConnectionType> { ConnectionType::None };
        screen.subject->handleVideoTap(0);
        return QTest::qWaitFor(
            [&] { return screen.subject->videoLoaded() && screen.subject->currentIndex() == 0; }, 10000);
    }

private slots:
    void playerBlockAndTheCurrentCard()
    {
        Screen screen;
        QVERIFY(open(screen));
        QQuickWindow *window = screen.window;
        SubjectState *subject = screen.subject;

        QQuickItem *block = TestQml::named(window, QStringLiteral("windowedVideo"));
        QTRY_COMPARE(block->width(), 1000.0);
        QCOMPARE(block->height(), 700 * 0.45);
        QQuickItem *seekBar = TestQml::named(window, QStringLiteral("seekBar"));
        QQuickItem *bar = seekBar->parentItem()->parentItem();
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->mapToItem(block, QPointF(0, bar->height())).y(), block->height());
        QVERIFY2(bar->height() <= block->height() * 0.25, qPrintable(QString::number(bar->height())));

        // The current card's round button plays and pauses the video.
        QQuickItem *button = nullptr;
        QTRY_VERIFY(
            (button = TestQml::named(window, QStringLiteral("cardPlayPause"))) && button->isVisible());
        QVERIFY(!subject->player()->isPlaying());
        const QPoint middle
            = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseClick(window, Qt::LeftButton, {}, middle);
        QTRY_VERIFY(subject->player()->isPlaying());
        QTest::mouseClick(window, Qt::LeftButton, {}, middle);
        QTRY_VERIFY(!subject->player()->isPlaying());
    }

    // The volume by keyboard: Up, Down and M on the picture; Tab shows the hidden controls
    // and reaches the mute button and the volume slider.
    void volumeAndMuteByKeyboard()
    {
        Screen screen;
        QVERIFY(open(screen));
        VideoControls *controls = screen.subject->controls();
        QQuickItem *picture = TestQml::named(screen.window, QStringLiteral("windowedVideo"));
        picture->forceActiveFocus();
        QTRY_VERIFY(picture->hasActiveFocus());
        QTest::keyClick(screen.window, Qt::Key_Down);
        QCOMPARE(qRound(controls->volume() * 10), 9);
        QTest::keyClick(screen.window, Qt::Key_Up);
        QCOMPARE(controls->volume(), 1.0);
        QTest::keyClick(screen.window, Qt::Key_M);
        QCOMPARE(controls->volume(), 0.0);
        QTest::keyClick(screen.window, Qt::Key_M);
        QCOMPARE(controls->volume(), 1.0);

        controls->tapPicture(); // shown from the start: the tap hides them
        QVERIFY(!controls->controlsVisible());
        QStringList reached;
        for (int i = 0; i < 8 && !reached.contains(QStringLiteral("volumeSlider")); ++i) {
            QTest::keyClick(screen.window, Qt::Key_Tab);
            QQuickItem *focused = screen.window->activeFocusItem();
            reached << (focused ? focused->objectName() : QString());
            if (reached.constLast() == QLatin1String("muteButton")) {
                QVERIFY(controls->controlsVisible());
                QTest::keyClick(screen.window, Qt::Key_Space);
                QCOMPARE(controls->volume(), 0.0);
            }
        }
        QVERIFY2(reached.contains(QStringLiteral("muteButton")), qPrintable(reached.join(',')));
        QVERIFY2(reached.contains(QStringLiteral("volumeSlider")), qPrintable(reached.join(',')));
        QTest::keyClick(screen.window, Qt::Key_Up);
        QCOMPARE(qRound(controls->volume() * 10), 1);
    }
};

QTEST_MAIN(TestSubjectPlayerBlock)
#include "tst_SubjectPlayerBlock.moc"
