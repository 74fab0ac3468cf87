/*
 * Runs PodcastSubjectState on a private session bus and checks what the desktop media-control
 * interface publishes and obeys while an episode plays. The state is given a factory that makes
 * FakeAudioBackend objects, so playback requests are recorded instead of played. The test reads
 * the player's properties from the bus, sends it a PlayPause call, and then destroys the state,
 * which should take the service name off the bus.
 */
#include "ApiTestRig.h"
#include "FakeAudioBackend.h"
#include "PrivateSessionBus.h"

#include "Media/DesktopMediaControls.h"
#include "Student/Podcasts/PodcastSubjectState.h"

#include <QDBusArgument>
#include <QDBusMetaType>
#include <QtTest>

using namespace std::chrono_literals;

// While an episode plays, the desktop's media controls see it on the session bus and drive
// it: PlayPause there pauses the episode; the player leaves the bus with the screen.
class TestPodcastDesktopControls : public QObject {
    Q_OBJECT
private:
    // Started once in initTestCase; if the bus cannot start, its error is reported there.
    std::unique_ptr<PrivateSessionBus> m_bus;

private slots:
    void initTestCase()
    {
        m_bus = std::make_unique<PrivateSessionBus>();
        QVERIFY2(m_bus->isRunning(), qPrintable(m_bus->error()));
    }

    void anEpisodeThatPlaysIsOnTheBus()
    {
        ApiTestRig rig;
        rig.respond(
            QStringLiteral("/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
        rig.respond(QStringLiteral("/student/podcasts/information/11"),
            ScriptedResponse::json(
                QStringLiteral(R"({"status":"success","data":[{"id":1,"title":"Episode 1",)"
                               R"("audio_url":"%1"}]})")
                    .arg(rig.server.url(QStringLiteral("/media/1.mp3")))
                    .toUtf8()));
        QPointer<FakeAudioBackend> backend;
        // The factory captures by reference, so the QPointer tracks the back end the state creates
        // and turns null if that back end is deleted.
        AudioPlayerFactory factory { [&] {
            auto made = std::make_unique<FakeAudioBackend>();
            backend = made.get();
            return made;
        } };
        auto state = std::make_unique<PodcastSubjectState>();
        state->setCourse(Course(QStringLiteral("Talks"), QString(), 0, 11));
        state->setAudioPlayers(&factory);
        state->start();

        QTRY_VERIFY(state->isPlaying());
        QVERIFY(m_bus->hasName(DesktopMediaControls::serviceName));
        // The fake reports its duration only when told to; 600 s has to appear as mpris:length
        // 600,000,000, because MPRIS counts microseconds.
        emit backend->durationChanged(600s);
        QTRY_COMPARE(m_bus->playerProperty("PlaybackStatus"), QVariant(QStringLiteral("Playing")));
        const QVariantMap metadata = qdbus_cast<QVariantMap>(m_bus->playerProperty("Metadata"));
        QCOMPARE(metadata.value("xesam:title"), QVariant(QStringLiteral("Episode 1")));
        QCOMPARE(metadata.value("xesam:album"), QVariant(QStringLiteral("Talks")));
        QCOMPARE(metadata.value("mpris:length").toLongLong(), 600'000'000LL);

        // Getting a reply rather than an error shows that the bus call was accepted.
        const QDBusMessage playPause = m_bus->callPlayer(QStringLiteral("PlayPause"));
        QCOMPARE(playPause.type(), QDBusMessage::ReplyMessage);
        QTRY_VERIFY(!state->isPlaying());
        // PlayPause while playing ends in a pause request to the back end.
        QCOMPARE(backend->requests.constLast(), QStringLiteral("pause"));
        QTRY_COMPARE(m_bus->playerProperty("PlaybackStatus"), QVariant(QStringLiteral("Paused")));

        // Destroying the state should remove the player from the bus.
        state.reset();
        QTRY_VERIFY(!m_bus->hasName(DesktopMediaControls::serviceName));
    }
};

QTEST_MAIN(TestPodcastDesktopControls)
#include "tst_PodcastDesktopControls.moc"
