/*
 * Checks how MediaSession picks a source. ApiTestRig supplies a local server and a connectivity
 * state the test can set, and FileCache holds the stored copy. Each test builds a fresh rig and
 * session, waits on open() or fallback() with awaitTask, and then checks the returned Choice and
 * session.address(). The two tests that put an entry into the FileCache singleton remove it at the
 * end, so the next row starts without a copy.
 */
#include "ApiTestRig.h"
#include "AwaitTask.h"

#include "Library/FileCache.h"
#include "Media/MediaSession.h"
#include "Media/OfflineMedia.h"

#include <QtTest>

// The rules both players share, once: where a media plays from (the stream online, the
// stored copy offline or when the stream fails, nothing when neither can be had), that a
// newer open wins, and what opening the media that plays once more does.
class TestMediaSession : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the connectivity, whether a copy is cached, the server path and the expected
    // source kind. An empty path means the media has no web address. "Online with a copy" shows
    // that a cached copy does not replace a reachable stream.
    void whereAMediaPlaysFrom_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("plays"); // "stream", "copy" or "nothing"
        QTest::newRow("online: the stream") << true << false << "/media/a.mp3"
                                            << "stream";
        QTest::newRow("online with a copy: still the stream") << true << true << "/media/a.mp3"
                                                              << "stream";
        QTest::newRow("offline with a copy") << false << true << "/media/a.mp3"
                                             << "copy";
        QTest::newRow("offline without one") << false << false << "/media/a.mp3"
                                             << "nothing";
        QTest::newRow("online, no web address") << true << false << ""
                                                << "nothing";
    }

    void whereAMediaPlaysFrom()
    {
        QFETCH(bool, online);
        QFETCH(bool, stored);
        QFETCH(QString, path);
        QFETCH(QString, plays);
        ApiTestRig rig;
        // For the empty-path row, a string that is not a URL is opened in place of a server
        // address, and that row expects nothing to play.
        const QString address = path.isEmpty() ? QStringLiteral("not an address") : rig.server.url(path);
        if (stored)
            FileCache::instance().put(address, "ID3", std::chrono::hours(1));
        if (!online)
            rig.connectivity.types = QSet<ConnectionType> { ConnectionType::None };
        MediaSession session(QStringLiteral("testSpeed"), MediaSession::Again::Resumes);

        const MediaSession::Choice choice = awaitTask(session.open(address));

        // Every row except "nothing" expects Play. For a stream the source is the address itself;
        // for a copy it is a local file URL.
        QCOMPARE(choice.outcome == MediaSession::Outcome::Play, plays != QLatin1String("nothing"));
        if (plays == QLatin1String("stream"))
            QCOMPARE(choice.source, QUrl(address));
        if (plays == QLatin1String("copy"))
            QVERIFY(choice.source.isLocalFile());
        // address() holds the open media's address after a successful open and is empty when
        // nothing could play.
        QCOMPARE(session.address(), plays == QLatin1String("nothing") ? QString() : address);
        FileCache::instance().remove(address);
    }

    void theStoredCopyWhenTheStreamFails_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("copyFailed");
        QTest::addColumn<bool>("fallsBack");
        QTest::newRow("a copy") << true << false << true;
        QTest::newRow("no copy") << false << false << false;
        QTest::newRow("the copy is what failed") << true << true << false;
    }

    void theStoredCopyWhenTheStreamFails()
    {
        QFETCH(bool, stored);
        QFETCH(bool, copyFailed);
        ApiTestRig rig;
        const QString address = rig.server.url(QStringLiteral("/media/b.mp3"));
        MediaSession session(QStringLiteral("testSpeed"), MediaSession::Again::Resumes);
        // The open happens online, and the copy is cached only afterwards, so fallback() is
        // expected to find a copy that was stored after the open.
        const MediaSession::Choice choice = awaitTask(session.open(address));
        QCOMPARE(choice.outcome, MediaSession::Outcome::Play);
        if (stored)
            FileCache::instance().put(address, "ID3", std::chrono::hours(1));
        // The failed URL is either the stream that open() chose or the stored copy's local URL.
        // The copy is dereferenced only in the row that caches one.
        const QUrl failed = copyFailed ? *OfflineMedia::storedCopy(address) : choice.source;

        const std::optional<QUrl> copy = session.fallback(failed);

        QTEST(copy.has_value(), "fallsBack");
        if (copy)
            QVERIFY(copy->isLocalFile());
        FileCache::instance().remove(address);
    }

    // Two opens are started without awaiting either. The later one plays and the earlier one
    // resolves as Superseded, even though the first is awaited last.
    void aNewerOpenWins()
    {
        ApiTestRig rig;
        MediaSession session(QStringLiteral("testSpeed"), MediaSession::Again::Resumes);
        QCoro::Task<MediaSession::Choice> first
            = session.open(rig.server.url(QStringLiteral("/media/1.mp3")));
        QCoro::Task<MediaSession::Choice> second
            = session.open(rig.server.url(QStringLiteral("/media/2.mp3")));
        QCOMPARE(awaitTask(std::move(second)).outcome, MediaSession::Outcome::Play);
        QCOMPARE(awaitTask(std::move(first)).outcome, MediaSession::Outcome::Superseded);
        QCOMPARE(session.address(), rig.server.url(QStringLiteral("/media/2.mp3")));
        session.close();
        QCOMPARE(session.address(), QString());
    }

    // Opened once more: an episode starts over at once; a video looks up where it was left.
    void openingTheMediaThatPlaysAgain_data()
    {
        QTest::addColumn<MediaSession::Again>("again");
        QTest::addColumn<bool>("fromTheStart");
        QTest::newRow("starts over") << MediaSession::Again::StartsOver << true;
        QTest::newRow("resumes") << MediaSession::Again::Resumes << false;
    }

    void openingTheMediaThatPlaysAgain()
    {
        QFETCH(MediaSession::Again, again);
        QFETCH(bool, fromTheStart);
        ApiTestRig rig;
        const QString address = rig.server.url(QStringLiteral("/media/c.mp3"));
        MediaSession session(QStringLiteral("testSpeed"), again);
        // Opening the same address twice makes the second open a repeat, which is the case the
        // Again setting governs.
        awaitTask(session.open(address));
        awaitTask(session.open(address));
        // From the start, the resume point is known at once (0); a video's comes once the
        // position store has answered, on its own thread.
        session.resume()->setDuration(600'000);
        // With StartsOver the check is immediate; with Resumes, QTRY_VERIFY keeps running the
        // event loop until the look-up on the other thread has answered.
        if (fromTheStart)
            QVERIFY(session.resume()->isSettled());
        else
            QTRY_VERIFY(session.resume()->isSettled());
    }
};

QTEST_MAIN(TestMediaSession)
#include "tst_MediaSession.moc"
