#include "ApiTestRig.h"
#include "CachedLesson.h"
#include "SubjectScreen.h"
#include "TestQml.h"

#include "Library/FileCache.h"
#include "Student/Tutorials/SubjectState.h"

#include <QQmlApplicationEngine>
#include <QTemporaryDir>
#include <QtTest>

// The subject screen's player at the window's default size: a 16:9 block as wide as the
// window up to 45% of its height, its control bar kept to the block's foot, and the current
// card's play/pause button driving the player. The video is a saved copy played offline.
class TestSubjectPlayerBlock : public QObject {
    Q_OBJECT
private slots:
    void playerBlockAndTheCurrentCard()
    {
        QTemporaryDir folder;
        QString error;
        ApiTestRig rig;
        const QString url = cacheTestLesson(rig, folder.path(), &error);
        QVERIFY2(!url.isEmpty(), qPrintable(error));
        rig.respond(QStringLiteral("/student/tutorials/5"),
            ScriptedResponse::json(
                QStringLiteral(R"({"status":"success","data":[{"id":7,"title":"Fractions",)"
                               R"("is_exam":1,"video_url":"%1"}]})")
                    .arg(url)
                    .toUtf8()));
        QQmlApplicationEngine engine;
        QQuickWindow *window = showSubjectScreen(engine);
        QVERIFY(window);
        SubjectState *subject = nullptr;
        QTRY_VERIFY((subject = TestQml::stateOf<SubjectState>(window)));
        QTRY_COMPARE(subject->tutorials()->status(), Fetch::Finished);
        // The list has loaded: offline from here, the saved copy plays.
        rig.connectivity.types = QSet<ConnectionType> { ConnectionType::None };
        subject->handleVideoTap(0);
        QTRY_VERIFY_WITH_TIMEOUT(subject->videoLoaded() && subject->currentIndex() == 0, 10000);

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
        FileCache::instance().remove(url);
    }
};

QTEST_MAIN(TestSubjectPlayerBlock)
#include "tst_SubjectPlayerBlock.moc"
