/*
 * Tests QtAudioBackend on a real audio file that initTestCase generates once with ffmpeg into a
 * temporary folder shared by all tests. Each test makes a fresh back end, copies positionChanged
 * into a local variable, and polls with QTRY until the expected position arrives.
 */
#include "Media/QtAudioBackend.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

// The Qt Multimedia back end carries out a seek asked for while its source still loads
// (where an episode was left, asked for as soon as its length is known), which Qt 6.4's
// GStreamer player would drop. A real 30-second file, played by the platform.
class TestQtAudioBackend : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_folder;
    QString m_audio;

private slots:
    void initTestCase()
    {
        // Every test reads m_audio from this folder, which lasts as long as the test object.
        QVERIFY(m_folder.isValid());
        m_audio = m_folder.filePath(QStringLiteral("episode.mp3"));
        QProcess ffmpeg;
        // A 30-second 440 Hz mono sine encoded at 64 kbit/s. -y overwrites any existing file, and
        // -v error keeps only errors for the failure message.
        ffmpeg.start(QStringLiteral("ffmpeg"),
            { "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=30", "-ac", "1", "-b:a",
                "64k", m_audio });
        // The encoder gets up to 60 s. A non-zero exit fails the case and shows ffmpeg's error
        // output.
        QVERIFY(ffmpeg.waitForFinished(60000));
        QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAllStandardError().constData());
    }

    void aSeekAskedWhileLoadingTakes_data()
    {
        QTest::addColumn<bool>("whenLengthKnown");
        QTest::newRow("right after play") << false;
        QTest::newRow("when the length is known") << true;
    }

    void aSeekAskedWhileLoadingTakes()
    {
        QFETCH(bool, whenLengthKnown);
        QtAudioBackend backend;
        std::chrono::milliseconds position { 0 };
        connect(&backend, &QtAudioBackend::positionChanged, this, [&](auto at) { position = at; });
        if (whenLengthKnown) {
            connect(&backend, &QtAudioBackend::durationChanged, this, [&](auto length) {
                // An empty length means it is not known yet, so the seek waits for a real one.
                if (length)
                    backend.seek(12s);
            });
        }
        backend.setSource(QUrl::fromLocalFile(m_audio));
        backend.play();
        // In this row the seek is asked right after play(), while the source is still loading.
        if (!whenLengthKnown)
            backend.seek(12s);
        // Waits up to 10 s for playback to pass 12 s. A position under 20 s shows it jumped there
        // rather than playing through from the start.
        QTRY_VERIFY_WITH_TIMEOUT(position >= 12s, 10000);
        QVERIFY(position < 20s);
    }

    void aNewSourceDropsTheSeekOfTheOldOne()
    {
        QtAudioBackend backend;
        std::chrono::milliseconds position { 0 };
        QSignalSpy playing(&backend, &QtAudioBackend::playingChanged);
        connect(&backend, &QtAudioBackend::positionChanged, this, [&](auto at) { position = at; });
        backend.setSource(QUrl::fromLocalFile(m_audio));
        // This seek is for the first source, asked before it has loaded. Setting the source again
        // is expected to drop it, so playback starts near 0 and passes 500 ms well before 5 s.
        backend.seek(12s);
        backend.setSource(QUrl::fromLocalFile(m_audio));
        backend.play();
        QTRY_VERIFY_WITH_TIMEOUT(position > 500ms, 10000);
        QVERIFY(position < 5s);
    }
};

QTEST_MAIN(TestQtAudioBackend)
#include "tst_QtAudioBackend.moc"
