#include "TestVideo.h"

#include "Media/TutorialPlayer.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtTest>

// The tutorial player never leaves a black picture while it is not playing: a video that
// is ready shows its first frame, a new surface (full screen and back) gets the frame on
// screen, and a seek in a video that has ended shows the frame where it lands. Seeks stay
// within the video. A real short video, played from a file by the platform's back end.
class TestTutorialPicture : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folder;
    QString m_video;

    // Milliseconds from the start of the video to the frame a sink shows.
    static qint64 frameTimeMs(const QVideoSink &sink) { return sink.videoFrame().startTime() / 1000; }

    std::unique_ptr<TutorialPlayer> readyPlayer(QVideoSink &sink)
    {
        auto player = std::make_unique<TutorialPlayer>(QUrl::fromLocalFile(m_video));
        player->setVideoSurface(&sink);
        if (!QTest::qWaitFor([&] { return player->isPrepared() && player->duration() > 0; }, 10000))
            return nullptr;
        return player;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        QString error;
        m_video = makeTestVideo(m_folder.path(), &error);
        QVERIFY2(!m_video.isEmpty(), qPrintable(error));
    }

    void readyVideoShowsItsFirstFrame()
    {
        QVideoSink sink;
        auto player = readyPlayer(sink);
        QVERIFY(player);
        QVERIFY(!player->isPlaying());
        QTRY_VERIFY(sink.videoFrame().isValid());
        QCOMPARE(frameTimeMs(sink), 0);
    }

    void newSurfaceGetsThePausedPicture()
    {
        QVideoSink windowed;
        auto player = readyPlayer(windowed);
        QVERIFY(player);
        player->seek(2000);
        QTRY_VERIFY(windowed.videoFrame().isValid() && qAbs(frameTimeMs(windowed) - 2000) <= 100);

        // Into full screen while paused, and back.
        QVideoSink fullScreen;
        player->setVideoSurface(&fullScreen);
        QTRY_VERIFY(fullScreen.videoFrame().isValid());
        QVERIFY(qAbs(frameTimeMs(fullScreen) - 2000) <= 100);
        windowed.setVideoFrame(QVideoFrame());
        player->setVideoSurface(&windowed);
        QTRY_VERIFY(windowed.videoFrame().isValid());
        QVERIFY(qAbs(frameTimeMs(windowed) - 2000) <= 100);
        QVERIFY(!player->isPlaying());
    }

    void seekAfterTheEndShowsThatFrame()
    {
        QVideoSink sink;
        auto player = readyPlayer(sink);
        QVERIFY(player);
        player->seek(3500);
        player->play();
        QTRY_VERIFY_WITH_TIMEOUT(!player->isPlaying(), 10000);

        player->seek(1000);
        QTRY_VERIFY(sink.videoFrame().isValid() && qAbs(frameTimeMs(sink) - 1000) <= 100);
        QVERIFY(!player->isPlaying());
        QTRY_COMPARE(qRound(player->position() / 100.0), 10);
    }

    // A video that ends in full screen: the button reads play, and back in the window the
    // picture is its last frame, not black; a seek there shows the frame where it lands.
    void aVideoThatEndedInFullScreenKeepsItsPicture()
    {
        QVideoSink windowed;
        auto player = readyPlayer(windowed);
        QVERIFY(player);
        QVideoSink fullScreen;
        player->setVideoSurface(&fullScreen);
        QSignalSpy playing(player.get(), &TutorialPlayer::playingChanged);
        player->seek(3500);
        player->play();
        QTRY_VERIFY(player->isPlaying());
        QTRY_VERIFY_WITH_TIMEOUT(!player->isPlaying(), 10000);
        QVERIFY(playing.size() >= 2);

        windowed.setVideoFrame(QVideoFrame());
        player->setVideoSurface(&windowed);
        QTRY_VERIFY(windowed.videoFrame().isValid());
        QVERIFY(frameTimeMs(windowed) >= 3500);
        QTest::qWait(300);
        QVERIFY(windowed.videoFrame().isValid());
        player->seek(1000);
        QTRY_VERIFY(windowed.videoFrame().isValid() && qAbs(frameTimeMs(windowed) - 1000) <= 100);
        QVERIFY(!player->isPlaying());
    }

    void seeksStayWithinTheVideo()
    {
        QVideoSink sink;
        auto player = readyPlayer(sink);
        QVERIFY(player);
        const qint64 length = player->duration();
        player->seek(length - 500);
        player->seekBy(10000);
        QTRY_COMPARE(player->position(), length);
        player->seek(500);
        player->seekBy(-10000);
        QTRY_COMPARE(player->position(), 0);
    }
};

QTEST_MAIN(TestTutorialPicture)
#include "tst_TutorialPicture.moc"
