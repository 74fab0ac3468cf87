#include "NullSoundServer.h"
#include "Service/SpeechEngine.h"

#include <QMediaDevices>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

// The voice when the sound output goes away and comes back: it fails while there is none,
// then reads the next text aloud again. A sound server of this test's own, since its one
// output is taken away.
class TestSpeechEngineRecovery : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<NullSoundServer> sound;

    static bool pactl(const QStringList &arguments)
    {
        QProcess process;
        process.start(QStringLiteral("pactl"), arguments);
        return process.waitForFinished(10000) && process.exitCode() == 0;
    }

    static QString say(QtSpeechEngine &engine)
    {
        QSignalSpy started(&engine, &SpeechEngine::started);
        QSignalSpy failed(&engine, &SpeechEngine::failed);
        engine.speak(QStringLiteral("x equals 5."), QStringLiteral("en-US"), 1.0);
        if (!QTest::qWaitFor([&] { return !started.isEmpty() || !failed.isEmpty(); }, 15000))
            return QStringLiteral("nothing");
        engine.stop();
        return started.isEmpty() ? QStringLiteral("failed") : QStringLiteral("started");
    }

private slots:
    void initTestCase()
    {
        if (QtSpeechEngine::engineName().isEmpty())
            QSKIP("No text-to-speech engine is installed (qt6-speech-flite-plugin)");
        if (QStandardPaths::findExecutable(QStringLiteral("pactl")).isEmpty())
            QSKIP("pactl is not installed");
        qunsetenv("PULSE_SERVER"); // never take the output of a server other tests share
        sound = std::make_unique<NullSoundServer>();
        if (!sound->ready())
            QSKIP(qPrintable(QStringLiteral("No sound output: ") + sound->problem()));
    }

    void cleanupTestCase() { sound.reset(); }

    void speaksAgainWhenTheOutputReturns()
    {
        QMediaDevices devices;
        QtSpeechEngine engine;
        QCOMPARE(say(engine), QStringLiteral("started"));

        QVERIFY(pactl({ QStringLiteral("unload-module"), QStringLiteral("module-null-sink") }));
        QTRY_VERIFY_WITH_TIMEOUT(QMediaDevices::audioOutputs().isEmpty(), 10000);
        QCOMPARE(say(engine), QStringLiteral("failed"));

        QVERIFY(pactl({ QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
            QStringLiteral("sink_name=nullsink") }));
        QTRY_VERIFY_WITH_TIMEOUT(!QMediaDevices::audioOutputs().isEmpty(), 10000);
        QCOMPARE(say(engine), QStringLiteral("started"));
        // A screen made later reads aloud too.
        QtSpeechEngine later;
        QCOMPARE(say(later), QStringLiteral("started"));
    }
};

QTEST_MAIN(TestSpeechEngineRecovery)
#include "tst_SpeechEngineRecovery.moc"
