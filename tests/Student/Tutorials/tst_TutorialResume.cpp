#include "AccessibleNames.h"
#include "ApiTestRig.h"
#include "CachedLesson.h"
#include "SubjectScreen.h"
#include "TestQml.h"

#include "Library/FileCache.h"
#include "Student/Tutorials/SubjectState.h"

#include <QQmlApplicationEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// A tutorial left half-way and opened again plays on from there, with the notice "Resuming
// at 00:12" and its "Start over"; the speed keys change the player's speed, which is kept
// for tutorials only. A real 20-second video, played from its saved copy offline.
class TestTutorialResume : public QObject {
    Q_OBJECT
private:
    // The subject screen with the tutorial tapped and its player prepared.
    static SubjectState *openTutorial(QQmlApplicationEngine &engine, ApiTestRig &rig)
    {
        QQuickWindow *window = showSubjectScreen(engine);
        if (!window)
            return nullptr;
        SubjectState *subject = nullptr;
        if (!QTest::qWaitFor([&] { return (subject = TestQml::stateOf<SubjectState>(window)); })
            || !QTest::qWaitFor([&] { return subject->tutorials()->status() == Fetch::Finished; }))
            return nullptr;
        rig.connectivity.types = QSet<ConnectionType> { ConnectionType::None };
        subject->handleVideoTap(0);
        if (!QTest::qWaitFor([&] { return subject->player() && subject->player()->isPrepared(); }, 10000))
            return nullptr;
        return subject;
    }

private slots:
    void resumesWhereLeftAndStartsOver()
    {
        QAccessible::setActive(true);
        QTemporaryDir folder;
        QString error;
        ApiTestRig rig;
        const QString url = cacheTestLesson(rig, folder.path(), &error, 20);
        QVERIFY2(!url.isEmpty(), qPrintable(error));
        rig.respond(QStringLiteral("/student/tutorials/5"),
            ScriptedResponse::json(QStringLiteral(
                R"({"status":"success","data":[{"id":7,"title":"Fractions","video_url":"%1"}]})")
                                       .arg(url)
                                       .toUtf8()));

        {
            // Watched up to 00:12, then the screen closes.
            QQmlApplicationEngine engine;
            SubjectState *subject = openTutorial(engine, rig);
            QVERIFY(subject);
            QTRY_VERIFY(subject->resume()->isSettled());
            QVERIFY(!subject->resume()->noticeVisible()); // nothing to go back to yet
            subject->player()->seek(12'300);
            subject->player()->play();
            QTRY_VERIFY_WITH_TIMEOUT(subject->player()->isPlaying(), 10000);
            subject->player()->pause();
            QTRY_VERIFY(!subject->player()->isPlaying());
        }

        QQmlApplicationEngine engine;
        SubjectState *subject = openTutorial(engine, rig);
        QVERIFY(subject);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
        // Back where it was left, paused there, with the notice.
        QTRY_VERIFY_WITH_TIMEOUT(subject->player()->position() >= 12'000, 10000);
        QVERIFY(!subject->player()->isPlaying());
        QQuickItem *notice = TestQml::named(window, QStringLiteral("resumeNotice"));
        QVERIFY(notice && notice->isVisible());
        const QString text
            = TestQml::named(window, QStringLiteral("resumeText"))->property("text").toString();
        QVERIFY2(QRegularExpression(QStringLiteral("^Resuming at 00:1[234]$")).match(text).hasMatch(),
            qPrintable(text));

        // "Start over" by the keyboard: Tab from the picture reaches it.
        QQuickItem *view = TestQml::named(window, QStringLiteral("windowedVideo"));
        view->forceActiveFocus();
        QQuickItem *startOver = TestQml::named(window, QStringLiteral("startOverButton"));
        for (int tabs = 0; tabs < 10 && !startOver->hasActiveFocus(); ++tabs)
            QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY(startOver->hasActiveFocus());
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(!notice->isVisible());
        QTRY_VERIFY(subject->player()->position() < 1'000);
        QVERIFY(view->hasActiveFocus()); // the keys are the player's again

        // The speed keys, on the player.
        QCOMPARE(subject->speed()->rate(), 1.0);
        QTest::keyClick(window, ']');
        QCOMPARE(subject->speed()->rate(), 1.25);
        QCOMPARE(subject->player()->playbackRate(), 1.25);
        QTRY_VERIFY(accessibleNames(window).contains(QStringLiteral("Playback speed 1.25×")));
        QTest::keyClick(window, '[');
        QTest::keyClick(window, '[');
        QCOMPARE(subject->speed()->rate(), 0.75);
        QTest::keyClick(window, '[');
        QCOMPARE(subject->speed()->rate(), 0.75); // the slowest step
        QCOMPARE(subject->player()->playbackRate(), 0.75);
        QCOMPARE(PlaybackSpeed(PlaybackSpeed::tutorialsKey).rate(), 0.75);
        QCOMPARE(PlaybackSpeed(PlaybackSpeed::podcastsKey).rate(), 1.0);
        FileCache::instance().remove(url);
    }
};

QTEST_MAIN(TestTutorialResume)
#include "tst_TutorialResume.moc"
