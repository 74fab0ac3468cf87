// The root loader overlay's state: counted shows, and the way out it offers when the school
// is slow to answer.
#include "Library/Clock.h"
#include "Library/LoaderOverlay.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

class tst_LoaderOverlay : public QObject {
    Q_OBJECT

private slots:
    void offersAWayOutAfterTenSeconds()
    {
        ManualClock clock;
        LoaderOverlay *overlay = LoaderOverlay::instance();
        overlay->show();
        overlay->dismiss(); // not yet: ignored
        QVERIFY(overlay->isShown());
        QVERIFY(!overlay->isEscapable());

        clock.advance(LoaderOverlay::escapeAfter - 1ms);
        QVERIFY(!overlay->isEscapable());
        clock.advance(1ms);
        QVERIFY(overlay->isEscapable());

        overlay->dismiss();
        QVERIFY(!overlay->isShown());
        QVERIFY(!overlay->isEscapable());

        // The call goes on, and its end is counted as before.
        overlay->hide();
        QVERIFY(!overlay->isShown());
        overlay->show();
        QVERIFY(overlay->isShown());
        QVERIFY(!overlay->isEscapable());
        overlay->hide();
        QCOMPARE(clock.pending(), 0);
    }

    // A second call that starts after the way out was taken covers the window again, and
    // the first call's end does not uncover it.
    void aNewCallCoversTheWindowAgain()
    {
        ManualClock clock;
        LoaderOverlay *overlay = LoaderOverlay::instance();
        QSignalSpy shown(overlay, &LoaderOverlay::shownChanged);
        overlay->show();
        clock.advance(LoaderOverlay::escapeAfter);
        overlay->dismiss();

        overlay->show();
        QVERIFY(overlay->isShown());
        overlay->hide();
        QVERIFY(overlay->isShown());
        overlay->hide();
        QVERIFY(!overlay->isShown());
        QCOMPARE(shown.size(), 4);
    }
};

QTEST_GUILESS_MAIN(tst_LoaderOverlay)
#include "tst_LoaderOverlay.moc"
