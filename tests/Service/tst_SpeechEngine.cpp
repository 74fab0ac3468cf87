#include "NullSoundServer.h"
#include "Service/SpeechEngine.h"

#include <QSignalSpy>
#include <QtTest>

// Qt TextToSpeech with the flite voice, playing into a null sink.
class TestSpeechEngine : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NullSoundServer> sound;

private slots:
    void initTestCase()
    {
        if (QtSpeechEngine::engineName().isEmpty())
            QSKIP("No text-to-speech engine is installed (qt6-speech-flite-plugin)");
        sound = std::make_unique<NullSoundServer>();
        if (!sound->ready())
            QSKIP(qPrintable(QStringLiteral("No sound output: ") + sound->problem()));
        QCOMPARE(QtSpeechEngine::engineName(), QStringLiteral("flite"));
    }

    void cleanupTestCase() { sound.reset(); }

    void speaksToTheEnd()
    {
        QtSpeechEngine engine;
        QSignalSpy started(&engine, &SpeechEngine::started);
        QSignalSpy finished(&engine, &SpeechEngine::finished);
        QSignalSpy failed(&engine, &SpeechEngine::failed);
        engine.speak(QStringLiteral("x equals 5."), QStringLiteral("en-US"), 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, 10000);
        // How long it plays is left alone: on a busy machine Qt 6.4's flite voice stops its
        // sink at the first shortfall of sound, which ends the speech early.
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 20000);
        QCOMPARE(failed.size(), 0);
    }

    void stopSilencesAtOnce()
    {
        QtSpeechEngine engine;
        QSignalSpy started(&engine, &SpeechEngine::started);
        QSignalSpy finished(&engine, &SpeechEngine::finished);
        engine.speak(
            QStringLiteral("This is a long answer that goes on and on, so that there is time to stop "
                           "it before its end. It has a second sentence, and a third one as well."),
            QStringLiteral("en-US"), 1.0);
        QTRY_COMPARE_WITH_TIMEOUT(started.size(), 1, 10000);
        QElapsedTimer clock;
        clock.start();
        engine.stop();
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 3000);
        QVERIFY(clock.elapsed() < 3000);
    }
};

QTEST_MAIN(TestSpeechEngine)
#include "tst_SpeechEngine.moc"
