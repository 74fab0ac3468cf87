/*
 * Tests WindowsAudioPlayer, which owns an audio back end, passes requests such as setUrl and play
 * to it in call order, and relays its signals to listeners. While the back end reports playing, a
 * heartbeat re-sends the last position every 100 ms. Most tests use Rig, where a FakeAudioBackend
 * records each request as text and is driven by emitting its signals. ManualClock steps the
 * heartbeat in the timing tests. The last test uses QtAudioBackend with silent WAV files written
 * by writeWav.
 */
#include "AwaitTask.h"
#include "FakeAudioBackend.h"
#include "Library/Clock.h"
#include "Media/AudioPlayerFactory.h"
#include "Media/QtAudioBackend.h"
#include "Media/WindowsAudioPlayer.h"

#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

// The audio player service: its signals, the heartbeat, call order and disposal,
// over a fake back end; and once over Qt Multimedia with real files.
class TestWindowsAudioPlayer : public QObject {
    Q_OBJECT
private:
    struct Rig {
        // The player takes ownership of the back end. Rig keeps a QPointer to it so tests can emit
        // its signals and see when the player has destroyed it.
        Rig()
        {
            auto owned = std::make_unique<FakeAudioBackend>();
            backend = owned.get();
            player = std::make_unique<WindowsAudioPlayer>(std::move(owned));
        }
        QPointer<FakeAudioBackend> backend;
        std::unique_ptr<WindowsAudioPlayer> player;
    };

    // Position events with the time each arrived.
    struct Positions {
        // values and times are parallel lists, with one entry per position event.
        QList<qint64> values;
        QList<qint64> times;
        QElapsedTimer clock;
    };

    // Follows a signal of the player as a screen does: queued, with the screen as context.
    template<typename Signal, typename Slot>
    static void listen(const AudioPlayerInterface &player, Signal signal, QObject *context, Slot slot)
    {
        // A queued connection with a context object means each slot runs later from the event
        // loop, not inside the emit. The slot is dropped if the context is destroyed first.
        QObject::connect(&player, signal, context, slot, Qt::QueuedConnection);
    }

    static void follow(const WindowsAudioPlayer &player, QObject *context, Positions &positions)
    {
        // The timer starts when following begins, so each recorded time is relative to that
        // moment.
        positions.clock.start();
        listen(player, &AudioPlayerInterface::positionChanged, context,
            [&positions](std::chrono::milliseconds position) {
                positions.values << position.count();
                positions.times << positions.clock.elapsed();
            });
    }

    // A mono 8 kHz 16-bit WAV of silence.
    static QString writeWav(const QString &path, int milliseconds)
    {
        // At 8000 samples per second, 6000 ms gives 48000 samples of 2 bytes each. The product is
        // computed in int, which holds lengths up to about 268 s.
        const quint32 samples = 8000 * milliseconds / 1000;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        QDataStream out(&file);
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("RIFF", 4);
        // The RIFF size counts everything after this field: the 36 remaining header bytes plus the
        // sample data.
        out << quint32(36 + samples * 2);
        out.writeRawData("WAVEfmt ", 8);
        // The 16-byte fmt chunk: PCM (1), one channel, 8000 Hz, byte rate 8000 × 2 = 16000, block
        // align 2, and 16 bits per sample.
        out << quint32(16) << quint16(1) << quint16(1) << quint32(8000) << quint32(16000) << quint16(2)
            << quint16(16);
        out.writeRawData("data", 4);
        out << quint32(samples * 2);
        // Both the stream and this call write through the same QFile, so the zero samples follow
        // the header.
        file.write(QByteArray(int(samples * 2), '\0'));
        return path;
    }

private slots:
    void deliveryIsAsynchronousAndBroadcast()
    {
        Rig rig;
        QObject screen;
        QList<bool> first, second;
        listen(*rig.player, &AudioPlayerInterface::playingChanged, &screen,
            [&first](const bool &playing) { first << playing; });
        listen(*rig.player, &AudioPlayerInterface::playingChanged, &screen,
            [&second](const bool &playing) { second << playing; });
        // Emitting the fake's signal stands in for the back end changing state.
        emit rig.backend->playingChanged(true);
        // Not within the call that added the event.
        QVERIFY(first.isEmpty());
        // Each of the two connections gets its own delivery, so both lists receive the event.
        QTRY_COMPARE(first, QList<bool> { true });
        QTRY_COMPARE(second, QList<bool> { true });
    }

    void aLateListenerSeesNothingEarlier()
    {
        Rig rig;
        QObject screen;
        // Nobody listens to these: they are lost.
        emit rig.backend->playingChanged(true);
        emit rig.backend->durationChanged(5000ms);
        emit rig.backend->positionChanged(1200ms);
        QList<bool> playing;
        QList<qint64> positions;
        QList<std::optional<std::chrono::milliseconds>> durations;
        listen(*rig.player, &AudioPlayerInterface::playingChanged, &screen,
            [&playing](const bool &value) { playing << value; });
        listen(*rig.player, &AudioPlayerInterface::durationChanged, &screen,
            [&durations](const std::optional<std::chrono::milliseconds> &value) { durations << value; });
        listen(*rig.player, &AudioPlayerInterface::positionChanged, &screen,
            [&positions](const std::chrono::milliseconds &value) { positions << value.count(); });
        // Signals emitted before anyone listened are not replayed. Only the position arrives,
        // because playing is true and the heartbeat repeats the last report, 1200.
        QTRY_VERIFY(!positions.isEmpty()); // the heartbeat goes on with the last position
        QVERIFY(playing.isEmpty());
        QVERIFY(durations.isEmpty());
        QCOMPARE(positions.constFirst(), 1200);

        // A null duration, meaning the length is unknown, is relayed as it is.
        emit rig.backend->durationChanged(std::nullopt);
        emit rig.backend->playingChanged(false);
        QTRY_COMPARE(playing, QList<bool> { false });
        QTRY_COMPARE(durations.size(), 1);
        QCOMPARE(durations.constFirst(), std::nullopt);
    }

    void nothingBeforeTheFirstSource()
    {
        Rig rig;
        QObject screen;
        int events = 0;
        listen(*rig.player, &AudioPlayerInterface::playingChanged, &screen,
            [&events](const bool &) { ++events; });
        listen(*rig.player, &AudioPlayerInterface::positionChanged, &screen,
            [&events](const std::chrono::milliseconds &) { ++events; });
        // No back-end signal has fired, so the heartbeat has not started and 250 ms pass with no
        // events.
        QTest::qWait(250);
        QCOMPARE(events, 0);
        QVERIFY(!rig.player->heartbeatRunning());
    }

    void heartbeatWhilePlayingOnly()
    {
        ManualClock clock;
        Rig rig;
        QObject screen;
        Positions positions;
        follow(*rig.player, &screen, positions);
        emit rig.backend->positionChanged(4321ms);
        emit rig.backend->playingChanged(true);
        // The first event is the report itself. Playing true starts the heartbeat from there.
        QTRY_COMPARE(positions.values.size(), 1); // the report itself
        // Every 100 ms one event, each the last report.
        for (int beat = 2; beat <= 6; ++beat) {
            // 99 ms is one short of the 100 ms period, so processing events adds nothing. The next
            // 1 ms completes the beat.
            clock.advance(99ms);
            QCoreApplication::processEvents();
            QCOMPARE(positions.values.size(), beat - 1);
            clock.advance(1ms);
            QTRY_COMPARE(positions.values.size(), beat);
        }
        for (const qint64 value : std::as_const(positions.values))
            QCOMPARE(value, 4321);

        emit rig.backend->playingChanged(false);
        // Pausing stops the heartbeat and takes its timer off the clock, so a further second adds
        // nothing: 1 report + 5 beats = 6.
        QVERIFY(!rig.player->heartbeatRunning());
        QCOMPARE(clock.pending(), 0);
        clock.advance(1000ms);
        QCoreApplication::processEvents();
        const qsizetype count = positions.values.size();
        QCOMPARE(count, 6);

        // A report of the back end still goes through while paused.
        emit rig.backend->positionChanged(5000ms);
        QTRY_COMPARE(positions.values.size(), count + 1);
        QCOMPARE(positions.values.constLast(), 5000);
    }

    void twoPlayingEventsLeaveOneHeartbeat()
    {
        ManualClock clock;
        Rig rig;
        QObject screen;
        QList<bool> playing;
        listen(*rig.player, &AudioPlayerInterface::playingChanged, &screen,
            [&playing](const bool &value) { playing << value; });
        Positions positions;
        follow(*rig.player, &screen, positions);
        emit rig.backend->playingChanged(true);
        emit rig.backend->playingChanged(true);
        QTRY_COMPARE(playing, (QList<bool> { true, true }));
        QVERIFY(rig.player->heartbeatRunning());
        // A second playing(true) leaves a single timer on the clock, so ten 100 ms steps give ten
        // events, not twenty.
        QCOMPARE(clock.pending(), 1);
        // One heartbeat: ten events a second, not twenty.
        for (int beat = 0; beat < 10; ++beat)
            clock.advance(100ms);
        QTRY_COMPARE(positions.values.size(), 10);
        QCOMPARE(clock.pending(), 1);
    }

    void requestsReachTheBackEndInCallOrder()
    {
        Rig rig;
        const QUrl first(QStringLiteral("http://127.0.0.1:9/first.mp3"));
        const QUrl second = QUrl::fromLocalFile(QStringLiteral("/tmp/second.mp3"));
        // Not awaited, one right after the other, as the podcast screen does.
        auto a = rig.player->setUrl(first);
        auto b = rig.player->play();
        auto c = rig.player->setUrl(second);
        auto d = rig.player->play();
        auto e = rig.player->seek(-3s);
        auto f = rig.player->setVolume(1.5);
        auto g = rig.player->setPlaybackRate(1.25);
        // The requests have reached the fake before any task is awaited, and in call order, so the
        // second source is the one set. Out-of-range values such as seek −3 s and volume 1.5 are
        // passed through as given.
        QCOMPARE(rig.backend->requests,
            (QStringList { "setSource http://127.0.0.1:9/first.mp3", "play",
                "setSource file:///tmp/second.mp3", "play", "seek -3000", "volume 1.5", "rate 1.25" }));
        QCOMPARE(rig.backend->source, second);
    }

    void disposeReleasesTheBackEndAndEnds()
    {
        Rig rig;
        QSignalSpy ended(rig.player.get(), &AudioPlayerInterface::ended);
        emit rig.backend->playingChanged(true);
        QVERIFY(rig.player->heartbeatRunning());

        // dispose stops the heartbeat, destroys the back end (so the QPointer becomes null) and
        // emits ended once.
        awaitTask(rig.player->dispose());
        QVERIFY(!rig.player->heartbeatRunning());
        QVERIFY(!rig.backend); // released
        QCOMPARE(ended.size(), 1);
        // Requests now fail; a second disposal ends nothing more.
        QVERIFY_THROWS_EXCEPTION(AudioPlayerError, awaitTask(rig.player->play()));
        awaitTask(rig.player->dispose());
        QCOMPARE(ended.size(), 1);
    }

    void aDestroyedListenerIsNeverReached()
    {
        Rig rig;
        auto screen = std::make_unique<QObject>();
        int events = 0;
        listen(*rig.player, &AudioPlayerInterface::playingChanged, screen.get(),
            [&events](const bool &) { ++events; });
        emit rig.backend->playingChanged(true); // queued for the screen
        // Destroying the context before the queued event is delivered drops the event.
        screen.reset();
        QTest::qWait(250);
        QCOMPARE(events, 0);
    }

    void factoryOwnsIndependentPlayers()
    {
        QList<QPointer<FakeAudioBackend>> backends;
        QPointer<AudioPlayerInterface> first, second;
        {
            // The factory calls this callback once per player to build its back end. The QPointers
            // record each back end so their destruction can be checked.
            AudioPlayerFactory factory([&backends] {
                auto backend = std::make_unique<FakeAudioBackend>();
                backends << backend.get();
                return backend;
            });
            // current() points at the live factory and returns null once the factory is gone.
            QCOMPARE(AudioPlayerFactory::current(), &factory);
            first = factory.createAudioPlayer();
            second = factory.createAudioPlayer();
            QVERIFY(first != second);
            QCOMPARE(backends.size(), 2);
            QVERIFY(qobject_cast<WindowsAudioPlayer *>(first.data()));
        }
        // Players and back ends go with the factory.
        QVERIFY(!first && !second && !backends[0] && !backends[1]);
        QCOMPARE(AudioPlayerFactory::current(), nullptr);
    }

    // Over Qt Multimedia: a source given and played at once plays, and a second source
    // given and played at once replaces it (its own length is reported).
    void setUrlThenPlayPlaysTheNewSource()
    {
        QTemporaryDir folder;
        // The new source is long enough to be still playing once its duration is read on a
        // busy machine.
        const QString longer = writeWav(folder.filePath(QStringLiteral("long.wav")), 6000);
        const QString shorter = writeWav(folder.filePath(QStringLiteral("short.wav")), 4000);
        QVERIFY(!longer.isEmpty() && !shorter.isEmpty());
        // The player runs over the real Qt Multimedia back end.
        WindowsAudioPlayer player(std::make_unique<QtAudioBackend>());
        QObject screen;
        QList<bool> playing;
        QList<qint64> durations;
        QList<qint64> positions;
        listen(player, &AudioPlayerInterface::playingChanged, &screen,
            [&playing](const bool &value) { playing << value; });
        listen(player, &AudioPlayerInterface::durationChanged, &screen,
            [&durations](const std::optional<std::chrono::milliseconds> &value) {
                if (value)
                    durations << value->count();
            });
        listen(player, &AudioPlayerInterface::positionChanged, &screen,
            [&positions](const std::chrono::milliseconds &value) { positions << value.count(); });

        auto a = player.setUrl(QUrl::fromLocalFile(longer));
        auto b = player.play();
        // Waits up to 10 s each for playing to start and for the first file's 6000 ms length.
        QTRY_VERIFY_WITH_TIMEOUT(playing.contains(true), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(durations.contains(6000), 10000);
        // After clearing, a 4000 ms duration can only come from the second file.
        durations.clear();
        auto c = player.setUrl(QUrl::fromLocalFile(shorter));
        auto d = player.play();
        QTRY_VERIFY_WITH_TIMEOUT(durations.contains(4000), 10000);
        playing.clear();
        // Positions are cleared after the switch, so a later value above 300 ms shows the new
        // source advancing.
        positions.clear();
        QTRY_VERIFY_WITH_TIMEOUT(!positions.isEmpty() && positions.constLast() > 300, 10000);
        // The player is disposed before the listeners and the temporary files go out of scope.
        awaitTask(player.dispose());
    }
};

QTEST_MAIN(TestWindowsAudioPlayer)
#include "tst_WindowsAudioPlayer.moc"
