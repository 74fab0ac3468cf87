/*
 * Drives PodcastSubjectState with a scripted two-episode subject and fake audio back ends,
 * checking where an episode resumes, what a repeat tap does and how playback speed is applied.
 * School holds the rig, the back-end factory and the back ends it has made; open builds and starts
 * a state, and playing waits until the newest back end has been told to load an episode and then
 * play it. PlaybackSpeed keeps one rate per key in the settings file, so the podcast rate carries
 * over to a new state while the tutorial rate stays at 1.0. A stored value that is not one of the
 * speed steps reads back as normal speed.
 */
#include "ApiTestRig.h"
#include "FakeAudioBackend.h"

#include "Library/AppSettings.h"
#include "Student/Podcasts/PodcastSubjectState.h"

#include <QSettings>
#include <QtTest>

using namespace std::chrono_literals;

// The episode player goes back to where an episode was left (but a tap on the one playing
// starts it over), and plays at the podcasts' speed, remembered for the next opening.
class TestPodcastResumeAndSpeed : public QObject {
    Q_OBJECT
private:
    // A subject with two episodes, "/media/1.mp3" and "/media/2.mp3", and a fake back end.
    struct School {
        School()
        {
            // Answered with success, so any call the player makes there succeeds.
            rig.respond(
                QStringLiteral("/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
            // %1 appears twice, so the id and the title share the episode number.
            const QString record = QStringLiteral(R"({"id":%1,"title":"Episode %1","audio_url":"%2"})");
            rig.respond(QStringLiteral("/student/podcasts/information/11"),
                ScriptedResponse::json(QStringLiteral(R"({"status":"success","data":[%1,%2]})")
                                           .arg(record.arg(1).arg(audio(1)), record.arg(2).arg(audio(2)))
                                           .toUtf8()));
        }
        // The URLs point at the rig's own server, and the same strings are matched against
        // setSource requests.
        QString audio(int n) const { return rig.server.url(QStringLiteral("/media/%1.mp3").arg(n)); }
        std::unique_ptr<PodcastSubjectState> open()
        {
            auto state = std::make_unique<PodcastSubjectState>();
            state->setCourse(Course(QStringLiteral("Talks"), QString(), 0, 11));
            state->setAudioPlayers(&factory);
            state->start();
            return state;
        }
        // The newest back end, once it has been asked to play `episode` (at whatever speed).
        FakeAudioBackend *playing(int episode)
        {
            const auto asked = [&] {
                if (backends.isEmpty())
                    return false;
                const QStringList &requests = backends.constLast()->requests;
                // Only the latest setSource counts, and a play request has to come after it in the
                // list.
                const qsizetype source = requests.lastIndexOf("setSource " + audio(episode));
                return source >= 0 && requests.indexOf(QStringLiteral("play"), source) > source;
            };
            // qWaitFor keeps the event loop running until the check holds or times out; on a
            // timeout this returns null, so callers can QVERIFY the result.
            return QTest::qWaitFor(asked) ? backends.constLast().data() : nullptr;
        }

        ApiTestRig rig;
        // The factory fills this in creation order, so constLast is the newest back end.
        QList<QPointer<FakeAudioBackend>> backends;
        AudioPlayerFactory factory { [this] {
            auto backend = std::make_unique<FakeAudioBackend>();
            backends << backend.get();
            return backend;
        } };
    };

private slots:
    void anEpisodeGoesOnWhereItWasLeft()
    {
        School school;
        auto state = school.open();
        FakeAudioBackend *backend = school.playing(1);
        QVERIFY(backend);
        // The fake reports no duration by itself, so it is emitted by hand before waiting for the
        // resume state to settle.
        emit backend->durationChanged(600s);
        QTRY_VERIFY(state->resume()->isSettled());
        emit backend->positionChanged(200s);
        // Positions are in milliseconds, so 200 s reads as 200000.
        QTRY_COMPARE(state->position(), 200'000);

        state->selectPodcast(1);
        QVERIFY(school.playing(2));
        // Cleared so that the requests checked below come only from the return to episode 1.
        backend->requests.clear();
        state->selectPodcast(0);
        QVERIFY(school.playing(1));
        emit backend->durationChanged(600s);
        // Returning to episode 1 seeks to the saved 200000 ms once its duration is known again.
        QTRY_COMPARE(backend->requests.constLast(), QStringLiteral("seek 200000"));
        QCOMPARE(state->position(), 200'000);
        QVERIFY(state->resume()->noticeVisible());
        // 200 s is 3 × 60 + 20, shown as "03:20".
        QCOMPARE(state->resume()->noticeText(), QStringLiteral("Resuming at 03:20"));

        // startOver seeks to 0, resets the position and hides the notice.
        state->resume()->startOver();
        QCOMPARE(backend->requests.constLast(), QStringLiteral("seek 0"));
        QCOMPARE(state->position(), 0);
        QVERIFY(!state->resume()->noticeVisible());
    }

    void tappingThePlayingEpisodeStartsItOver()
    {
        School school;
        auto state = school.open();
        FakeAudioBackend *backend = school.playing(1);
        QVERIFY(backend);
        emit backend->durationChanged(600s);
        emit backend->positionChanged(200s);
        QTRY_COMPARE(state->position(), 200'000);
        backend->requests.clear();

        // Tapping the row that is already playing starts it over: the only requests are setSource
        // and play, with no seek to the saved 200000.
        state->selectPodcast(0);
        QVERIFY(school.playing(1));
        emit backend->durationChanged(600s);
        QTRY_COMPARE(state->duration(), 600'000);
        QCOMPARE(backend->requests, (QStringList { "setSource " + school.audio(1), "play" }));
        QVERIFY(!state->resume()->noticeVisible());
    }

    void theSpeedGoesToThePlayerAndIsKeptForPodcasts()
    {
        School school;
        {
            auto state = school.open();
            FakeAudioBackend *backend = school.playing(1);
            QVERIFY(backend);
            // At rate 1.0 no rate request is sent at all.
            QVERIFY(!backend->requests.join(' ').contains("rate")); // normal speed asks nothing
            state->speed()->faster();
            // Two steps up from 1.0 go to 1.25 and then to 1.5.
            state->speed()->faster();
            QCOMPARE(backend->requests.constLast(), QStringLiteral("rate 1.5"));
            QCOMPARE(state->speed()->label(), QStringLiteral("1.5×"));
            QCOMPARE(state->speed()->accessibleName(), QStringLiteral("Playback speed 1.5×"));
            state->selectPodcast(1);
            QVERIFY(school.playing(2));
            const QStringList requests = backend->requests;
            // For the new episode the rate is sent again between setSource and play, so it starts
            // at 1.5.
            QCOMPARE(requests.mid(requests.size() - 3),
                (QStringList { "setSource " + school.audio(2), "rate 1.5", "play" }));
        }
        // The tutorials key keeps its own rate, so the podcast change does not reach it.
        QCOMPARE(PlaybackSpeed(PlaybackSpeed::tutorialsKey).rate(), 1.0);
        // A fresh state reads 1.5 back from the podcasts key and hands that rate to its back end.
        auto state = school.open();
        QCOMPARE(state->speed()->rate(), 1.5);
        FakeAudioBackend *backend = school.playing(1);
        QVERIFY(backend);
        QCOMPARE(backend->rate, 1.5);
    }

    void speedSteps_data()
    {
        QTest::addColumn<qreal>("from");
        QTest::addColumn<bool>("faster");
        QTest::addColumn<qreal>("to");
        // The rows imply the steps 0.75, 1.0, 1.25, 1.5 and 2.0; at either end a further step
        // leaves the rate where it is.
        QTest::newRow("1 up") << 1.0 << true << 1.25;
        QTest::newRow("1.5 up") << 1.5 << true << 2.0;
        QTest::newRow("2 up stays") << 2.0 << true << 2.0;
        QTest::newRow("1 down") << 1.0 << false << 0.75;
        QTest::newRow("0.75 down stays") << 0.75 << false << 0.75;
    }

    void speedSteps()
    {
        QFETCH(qreal, from);
        QFETCH(bool, faster);
        // Uses a key of its own, so this test leaves the podcast and tutorial rates alone.
        PlaybackSpeed speed(QStringLiteral("testSpeed"));
        speed.setRate(from);
        QCOMPARE(speed.rate(), from);
        if (faster)
            speed.faster();
        else
            speed.slower();
        QTEST(speed.rate(), "to");
    }

    void aSpeedInTheFileThatIsNoStepReadsAsNormal_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qreal>("rate");
        QTest::newRow("a step") << "1.25" << 1.25;
        QTest::newRow("no step") << "1.3" << 1.0;
        QTest::newRow("no number") << "fast" << 1.0;
        QTest::newRow("negative") << "-2" << 1.0;
    }

    void aSpeedInTheFileThatIsNoStepReadsAsNormal()
    {
        QFETCH(QString, value);
        ApiTestRig rig; // a settings file of its own
        {
            // Written inside a block so that QSettings is destroyed and the value written to the
            // file before PlaybackSpeed reads it.
            QSettings file(AppSettings::filePath(), QSettings::IniFormat);
            file.setValue(QStringLiteral("playback/podcastSpeed"), value);
        }
        // Only a step value is taken: "1.3", "fast" and "-2" all read as 1.0.
        QTEST(PlaybackSpeed(PlaybackSpeed::podcastsKey).rate(), "rate");
        PlaybackSpeed speed(PlaybackSpeed::podcastsKey);
        // 1.1 is not a step, so the rate read from the file stays: 1.25 in the first row and 1.0
        // in the others.
        speed.setRate(1.1); // refused too
        QTEST(speed.rate(), "rate");
    }
};

QTEST_MAIN(TestPodcastResumeAndSpeed)
#include "tst_PodcastResumeAndSpeed.moc"
