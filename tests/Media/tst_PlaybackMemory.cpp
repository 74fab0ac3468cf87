/*
 * Tests PlaybackMemory, which sits between a player and a PositionStore. open() starts a look-up
 * of the saved position for an address and account. setDuration() lets it compute the resume point
 * and emit seekRequested. Position and playing reports decide when the position is written back.
 * Each test uses a fresh SQLite store in a temporary folder. Requests to the store are queued, so
 * awaiting a read also waits until earlier store work has finished.
 */
#include "AwaitTask.h"

#include "Library/Clock.h"
#include "Media/PlaybackMemory.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using Saved = PositionStore::Saved;

// Going back to where a media was left: which saved positions count (not hardly begun, not
// at the end), the seek and the notice once the length is known, "Start over", and when
// the position is saved.
class TestPlaybackMemory : public QObject {
    Q_OBJECT
private:
    const QString account = QStringLiteral("a1");
    const QString url = QStringLiteral("http://school.test/media/lesson.mp4");

    // Waits for the store's answer for the fixed account and address. It doubles as a barrier,
    // because the read is queued behind any earlier look-up or save.
    std::optional<Saved> savedIn(PositionStore &store) { return awaitTask(store.saved(account, url)); }

private slots:
    // Rows sit on both cut-offs. A position under 5 s resumes at 0. A position within the last
    // min(3% of the length, 10 s) also resumes at 0, because it counts as finished.
    void resumePoint_data()
    {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<qint64>("resumeAt");
        QTest::newRow("half-way") << qint64(300'000) << qint64(600'000) << qint64(300'000);
        // 4999 ms is just under 5 s, while 5000 ms already counts, so the start cut-off includes 5
        // s itself.
        QTest::newRow("hardly begun") << qint64(4'999) << qint64(600'000) << qint64(0);
        QTest::newRow("5 s in") << qint64(5'000) << qint64(600'000) << qint64(5'000);
        // 3% of 10 minutes is 18 s, more than 10 s: the last 10 s count as finished.
        QTest::newRow("10 min: 11 s before the end") << qint64(589'000) << qint64(600'000) << qint64(589'000);
        // 600000 − 590000 = 10000 ms left, exactly the 10 s window, so it counts as finished.
        QTest::newRow("10 min: 10 s before the end") << qint64(590'000) << qint64(600'000) << qint64(0);
        QTest::newRow("10 min: at the end") << qint64(600'000) << qint64(600'000) << qint64(0);
        // 3% of a minute is 1.8 s.
        QTest::newRow("1 min: 2 s before the end") << qint64(58'000) << qint64(60'000) << qint64(58'000);
        // 60000 − 58200 = 1800 ms left, exactly 3%, so it counts as finished; 2 s left (the row
        // above) is outside the window.
        QTest::newRow("1 min: 1.8 s before the end") << qint64(58'200) << qint64(60'000) << qint64(0);
        QTest::newRow("1 min: 1 s before the end") << qint64(59'000) << qint64(60'000) << qint64(0);
    }

    void resumePoint()
    {
        QFETCH(qint64, positionMs);
        QFETCH(qint64, durationMs);
        // resumePointOf maps a saved position and length to the point to seek to, where 0 means
        // from the start.
        QTEST(PlaybackMemory::resumePointOf({ positionMs, durationMs }), "resumeAt");
    }

    void resumesOnceTheLengthIsKnownWithItsNotice_data()
    {
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<QString>("notice");
        // 192400 ms is 3 min 12.4 s, shown as 03:12 with the fraction dropped. 3725000 ms is 1 h 2
        // min 5 s, so past an hour the format becomes h:mm:ss.
        QTest::newRow("minutes") << qint64(192'400) << "Resuming at 03:12";
        QTest::newRow("past an hour") << qint64(3'725'000) << "Resuming at 1:02:05";
    }

    void resumesOnceTheLengthIsKnownWithItsNotice()
    {
        QFETCH(qint64, positionMs);
        QTemporaryDir folder;
        PositionStore store(folder.filePath(QStringLiteral("positions.sqlite")));
        store.save(account, url, positionMs, 7'200'000);
        ManualClock clock;
        PlaybackMemory memory(&store);
        QSignalSpy seeks(&memory, &PlaybackMemory::seekRequested);
        memory.open(url, account);
        savedIn(store); // queued after the look-up: its answer is in
        QCOMPARE(seeks.size(), 0); // the player cannot seek before it knows the length
        memory.setDuration(7'200'000);
        QTRY_COMPARE(seeks.size(), 1);
        QCOMPARE(seeks.at(0).at(0).toLongLong(), positionMs);
        QVERIFY(memory.noticeVisible());
        QTEST(memory.noticeText(), "notice");
        // A second, different length must not seek again, because the resume happens once per
        // open.
        memory.setDuration(7'200'001);
        QCOMPARE(seeks.size(), 1); // once

        // The notice hides once noticeFor of clock time has passed, which ManualClock controls.
        clock.advance(PlaybackMemory::noticeFor);
        QVERIFY(!memory.noticeVisible()); // a short notice
    }

    void startOverGoesBackToTheStart()
    {
        QTemporaryDir folder;
        PositionStore store(folder.filePath(QStringLiteral("positions.sqlite")));
        store.save(account, url, 192'000, 600'000);
        PlaybackMemory memory(&store);
        QSignalSpy seeks(&memory, &PlaybackMemory::seekRequested);
        memory.setDuration(600'000);
        memory.open(url, account);
        memory.setDuration(600'000);
        QTRY_VERIFY(memory.noticeVisible());
        // startOver seeks to 0 and hides the notice. The save that follows writes position 0 over
        // the earlier 192000.
        memory.startOver();
        QCOMPARE(seeks.constLast().at(0).toLongLong(), qint64(0));
        QVERIFY(!memory.noticeVisible());
        memory.save();
        QCOMPARE(savedIn(store), std::optional(Saved { 0, 600'000 }));
    }

    void savesWhilePlayingOnStopAndWhenGone()
    {
        QTemporaryDir folder;
        PositionStore store(folder.filePath(QStringLiteral("positions.sqlite")));
        {
            PlaybackMemory memory(&store);
            memory.open(url, account);
            // Reports before the resume point is applied belong to the loading player.
            memory.setPlaying(true);
            memory.setPosition(30'000);
            memory.setPlaying(false);
            QVERIFY(!savedIn(store));
            memory.setDuration(600'000);
            // isSettled waits for the look-up to answer. With nothing saved there is no seek and
            // no notice.
            QTRY_VERIFY(memory.isSettled());
            QVERIFY(!memory.noticeVisible()); // nothing to go back to

            memory.setPlaying(true);
            memory.setPosition(4'000);
            // 4000 ms is less than saveEveryMs, so playing does not save yet. Reaching saveEveryMs
            // does save.
            QVERIFY(!savedIn(store)); // not yet moved far enough
            memory.setPosition(PlaybackMemory::saveEveryMs);
            QCOMPARE(savedIn(store), std::optional(Saved { PlaybackMemory::saveEveryMs, 600'000 }));
            memory.setPosition(7'000);
            // Pausing saves the current position at once, here 7000.
            memory.setPlaying(false);
            QCOMPARE(savedIn(store), std::optional(Saved { 7'000, 600'000 }));
            memory.setPosition(8'000); // a seek while paused
        }
        // Leaving the scope destroys memory, and the store then holds the 8000 reached by the seek
        // while paused.
        QCOMPARE(savedIn(store), std::optional(Saved { 8'000, 600'000 }));
    }

    void fromTheStartLooksNothingUp()
    {
        QTemporaryDir folder;
        PositionStore store(folder.filePath(QStringLiteral("positions.sqlite")));
        // The position is saved under an empty account, the case openFromStart could match if it
        // looked anything up.
        store.save(QString(), url, 192'000, 600'000);
        PlaybackMemory memory(&store);
        QSignalSpy seeks(&memory, &PlaybackMemory::seekRequested);
        // openFromStart takes no account. The test expects no seek and no notice even after the
        // store has answered.
        memory.openFromStart(url);
        memory.setDuration(600'000);
        savedIn(store);
        QCOMPARE(seeks.size(), 0);
        QVERIFY(!memory.noticeVisible());
    }
};

QTEST_GUILESS_MAIN(TestPlaybackMemory)
#include "tst_PlaybackMemory.moc"
