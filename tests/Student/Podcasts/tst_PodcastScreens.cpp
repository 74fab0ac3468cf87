/*
 * Shows the podcast dashboard and subject screens as QML windows against an ApiTestRig and checks
 * what they display and how the keyboard drives them. The dashboard tests count list requests to
 * confirm the banner's second fetch and the retry button's third. The subject screen gets its
 * course through a context property, its state is found inside the window, and playback goes to
 * FakeAudioBackend objects whose recorded requests show what each key did.
 */
#include "ApiTestRig.h"
#include "FakeAudioBackend.h"
#include "Student/Podcasts/PodcastSubjectState.h"
#include "TestQml.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The podcast screens as QML in a window: the dashboard's cards and failed state, and the
// subject screen's keys and volume dialog, against a school on loopback.
class TestPodcastScreens : public QObject {
    Q_OBJECT
private slots:
    void dashboardShowsColouredCards()
    {
        ApiTestRig rig;
        // A lower-case name, so the initial "S" shows the upper-casing.
        rig.respond(QStringLiteral("/student/podcast-list"),
            ScriptedResponse::json(
                R"({"status":"success","data":[{"id":11,"name":"science","tutorial_count":2,)"
                R"("exam_count":1}]})"));
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Podcasts/PodcastDashboard"));
        QVERIFY(window);
        QQuickItem *cards = nullptr;
        QTRY_VERIFY((cards = TestQml::named(window, QStringLiteral("podcastCards"))));
        // Creation and the banner fade-in each fetch the list, so two requests arrive before the
        // cards are counted.
        QTRY_COMPARE(rig.requestsTo(QStringLiteral("/student/podcast-list")).size(), 2);
        QTRY_COMPARE(cards->property("count").toInt(), 1);
        const QStringList shown = TestQml::texts(window);
        // "Podcasts" is the screen's heading; the other texts come from the single card.
        for (const char *text : { "science", "S", "Podcast 2 Episodes", "Podcasts" })
            QVERIFY2(shown.contains(QLatin1String(text)), text);
    }

    void emptyListShowsTheFailedStateWithRetry()
    {
        ApiTestRig rig;
        // An empty list counts as a failure, so the failed state shows instead of an empty grid.
        rig.respond(QStringLiteral("/student/podcast-list"),
            ScriptedResponse::json(R"({"status":"success","data":[]})"));
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Podcasts/PodcastDashboard"));
        QVERIFY(window);
        QQuickItem *failure = nullptr;
        QTRY_VERIFY(
            (failure = TestQml::named(window, QStringLiteral("podcastFailure"))) && failure->isVisible());
        QCOMPARE(TestQml::named(window, QStringLiteral("podcastFailureText"))->property("text").toString(),
            QString::fromUtf8("Thank you for your patience , something special is coming soon\xE2\x80\xA6"));
        QTRY_COMPARE(rig.requestsTo(QStringLiteral("/student/podcast-list")).size(), 2);
        // A short pause after the banner's fetch, before tapping retry.
        QTest::qWait(100);
        QMetaObject::invokeMethod(TestQml::named(window, QStringLiteral("retryButton")), "clicked");
        // Retry adds a third request.
        QTRY_COMPARE(rig.requestsTo(QStringLiteral("/student/podcast-list")).size(), 3);
    }

    void subjectKeysAndVolumeDialog()
    {
        ApiTestRig rig;
        rig.respond(
            QStringLiteral("/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
        // The audio URL answers with a small body, so a request for the file succeeds.
        rig.server.respond(QStringLiteral("/media/1.mp3"), ScriptedResponse::html("ID3"));
        rig.respond(QStringLiteral("/student/podcasts/information/11"),
            ScriptedResponse::json(
                QStringLiteral(R"({"status":"success","data":[{"id":501,"title":"First",)"
                               R"("sub_title":"One","audio_url":"%1","subject_name":"Talks"},)"
                               R"({"id":502,"title":"Second","sub_title":"Two","audio_url":"%1"}]})")
                    .arg(rig.server.url(QStringLiteral("/media/1.mp3")))
                    .toUtf8()));
        QList<QPointer<FakeAudioBackend>> backends;
        AudioPlayerFactory factory([&backends] {
            auto backend = std::make_unique<FakeAudioBackend>();
            backends << backend.get();
            return backend;
        });
        QQmlApplicationEngine engine;
        // The course reaches the screen as a context property, bound through the initial-property
        // text passed to show.
        engine.rootContext()->setContextProperty(QStringLiteral("testCourse"),
            QVariant::fromValue(
                Course(QStringLiteral("Talks"), QStringLiteral("Podcast 2 Episodes"), 0, 11)));
        QQuickWindow *window = TestQml::show(
            engine, QStringLiteral("Student/Podcasts/PodcastSubject"), QStringLiteral("course: testCourse"));
        QVERIFY(window);
        // Key clicks only reach the focused item once the window is active.
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window));
        PodcastSubjectState *state = nullptr;
        QTRY_VERIFY((state = TestQml::stateOf<PodcastSubjectState>(window)));
        QTRY_VERIFY(state->isPlaying());
        QTRY_VERIFY(TestQml::named(window, QStringLiteral("playerPanel"))->isVisible());
        FakeAudioBackend *backend = backends.constFirst();
        // The playlist should take focus once playback starts, so the keys below go to it.
        QTRY_VERIFY(TestQml::named(window, QStringLiteral("playlist"))->hasActiveFocus());

        // Space pauses and plays, Left and Right skip 10 s, Down and Enter play the next row.
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(!state->isPlaying());
        QTest::keyClick(window, Qt::Key_Space);
        QTRY_VERIFY(state->isPlaying());
        QTest::keyClick(window, Qt::Key_Right);
        // Right seeks 10 s ahead of position 0, which is 10000 ms.
        QCOMPARE(backend->requests.constLast(), QStringLiteral("seek 10000"));
        QTest::keyClick(window, Qt::Key_Left);
        QCOMPARE(backend->requests.constLast(), QStringLiteral("seek 0"));
        QTest::keyClick(window, Qt::Key_Down);
        // Down moves the current row and Return plays it, which makes index 1 the selected
        // episode.
        QTest::keyClick(window, Qt::Key_Return);
        QTRY_COMPARE(state->selectedIndex(), 1);

        // Tab reaches every control of the player and the rows.
        QStringList reached;
        // Twelve presses leave room to reach each of the seven stops checked below; when no item
        // has focus, an empty name is recorded.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QQuickItem *focused = window->activeFocusItem();
            reached << (focused ? focused->objectName() : QString());
        }
        for (const char *stop : { "progressSlider", "skipBackButton", "playPauseButton", "skipForwardButton",
                 "speedButton", "startExamButton", "episodeRow" })
            QVERIFY2(reached.contains(QLatin1String(stop)), qPrintable(stop + (": " + reached.join(','))));

        // Set from C++ so the test can check that the dialog's slider picks up the state's volume
        // when it opens.
        state->setVolume(0.3);
        QMetaObject::invokeMethod(TestQml::named(window, QStringLiteral("volumeButton")), "clicked");
        QQuickItem *slider = nullptr;
        QTRY_VERIFY((slider = TestQml::named(window, QStringLiteral("volumeSlider"))) && slider->isVisible());
        QCOMPARE(slider->property("value").toDouble(), 0.3);
        QMetaObject::invokeMethod(TestQml::named(window, QStringLiteral("maximumVolumeButton")), "clicked");
        // The maximum button sets both the slider and the back end's volume to 1.0.
        QCOMPARE(slider->property("value").toDouble(), 1.0);
        QCOMPARE(backend->volume, 1.0);
    }
};

QTEST_MAIN(TestPodcastScreens)
#include "tst_PodcastScreens.moc"
