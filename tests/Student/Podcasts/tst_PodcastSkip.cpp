/*
 * Checks that skipping forward or back asks the audio back end for a seek that stays inside the
 * episode. Each row serves a one-episode list from a loopback rig and starts the podcast state
 * with a fake back end. The fake then reports a position and, when the row has one, a duration.
 * The test compares the last request the fake recorded with the expected seek text.
 */
#include "ApiTestRig.h"
#include "FakeAudioBackend.h"
#include "Student/Podcasts/PodcastSubjectState.h"

#include <QtTest>

using namespace std::chrono_literals;

// The player panel's 10-second skips stay within the episode: never before its start,
// never past its end once its length is known.
class TestPodcastSkip : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the reported position, the duration (0 means no duration is ever reported),
    // the direction and the exact request expected; for example, 7000 forward within 15000 gives
    // 17000, which is clamped to 15000.
    void skipsStayWithinTheEpisode_data()
    {
        QTest::addColumn<int>("positionMs");
        QTest::addColumn<int>("durationMs");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QString>("request");
        QTest::newRow("+10 at 00:07 of 00:15 stops at the end") << 7000 << 15000 << true << "seek 15000";
        QTest::newRow("+10 at the end stays there") << 15000 << 15000 << true << "seek 15000";
        QTest::newRow("+10 well before the end") << 2000 << 15000 << true << "seek 12000";
        QTest::newRow("-10 at 00:03 stops at the start") << 3000 << 15000 << false << "seek 0";
        QTest::newRow("-10 in the middle") << 12500 << 15000 << false << "seek 2500";
        // With no duration there is no upper bound, so 7000 + 10000 = 17000 is requested
        // unchanged.
        QTest::newRow("length not known yet: forward goes on") << 7000 << 0 << true << "seek 17000";
        QTest::newRow("length not known yet: back stops at 0") << 7000 << 0 << false << "seek 0";
    }

    void skipsStayWithinTheEpisode()
    {
        QFETCH(int, positionMs);
        QFETCH(int, durationMs);
        QFETCH(bool, forward);
        QFETCH(QString, request);
        ApiTestRig rig;
        rig.respond(
            QStringLiteral("/student/activity/add"), ScriptedResponse::json(R"({"status":"success"})"));
        rig.server.respond(QStringLiteral("/media/1.mp3"), ScriptedResponse::html("ID3"));
        rig.respond(QStringLiteral("/student/podcasts/information/11"),
            ScriptedResponse::json(QStringLiteral(R"({"status":"success","data":[{"id":501,"title":"Plants",)"
                                                  R"("audio_url":"%1"}]})")
                                       .arg(rig.server.url(QStringLiteral("/media/1.mp3")))
                                       .toUtf8()));
        // The factory lambda stores the back end it makes, so the test can drive the one player
        // the state creates.
        QPointer<FakeAudioBackend> backend;
        AudioPlayerFactory factory([&backend] {
            auto made = std::make_unique<FakeAudioBackend>();
            backend = made.get();
            return made;
        });
        PodcastSubjectState state;
        state.setCourse(Course(QStringLiteral("Talks"), QString(), 0, 11));
        state.setAudioPlayers(&factory);
        state.start();
        QTRY_VERIFY(state.isPlaying());
        QVERIFY(backend);
        // The duration is sent only when the row has one, so the zero rows test a state that has
        // never heard a duration.
        if (durationMs > 0)
            emit backend->durationChanged(std::chrono::milliseconds(durationMs));
        emit backend->positionChanged(std::chrono::milliseconds(positionMs));
        // The test waits until the state holds both values, because the clamping reads the state's
        // own position and duration rather than the fake's.
        QTRY_COMPARE(state.position(), positionMs);
        QTRY_COMPARE(state.duration(), durationMs);

        if (forward)
            state.skipForward();
        else
            state.skipBack();
        // Only the last request is compared; the earlier ones are the volume, source and play sent
        // when the episode started.
        QCOMPARE(backend->requests.constLast(), request);
    }
};

QTEST_MAIN(TestPodcastSkip)
#include "tst_PodcastSkip.moc"
