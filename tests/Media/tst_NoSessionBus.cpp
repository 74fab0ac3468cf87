#include "ConsoleCapture.h"

#include "Media/DesktopMediaControls.h"
#include "Media/DesktopNotices.h"

#include <QtTest>

// Without a session bus (as the tests run: their bus address leads nowhere) the player
// works as before: the desktop's pieces are left out, with one console line for the run.
class TestNoSessionBus : public QObject {
    Q_OBJECT
private slots:
    void oneConsoleLineAndNothingElse()
    {
        ConsoleCapture console;
        for (int i = 0; i < 2; ++i) {
            DesktopMediaControls controls;
            controls.holdScreenSaverWhilePlaying();
            controls.setPlaying(true);
            controls.setTrack({ QStringLiteral("Fractions"), QStringLiteral("Maths"), 1000, {} });
            QVERIFY(controls.busName().isEmpty());
        }
        DesktopNotices notices;
        notices.tellWhileAway(QStringLiteral("Fractions"), QStringLiteral("Saved for offline"));
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.has(QStringLiteral("No session bus")));
    }
};

QTEST_MAIN(TestNoSessionBus)
#include "tst_NoSessionBus.moc"
