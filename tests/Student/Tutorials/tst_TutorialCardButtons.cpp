/*
 * Checks a tutorial card's two play/pause buttons in four states of the card and its player, one
 * data row each. Each row builds the card with its `current`, `playerReady` and `playing` values
 * set. It then reads the thumbnail's icon and whether the round button is visible, with its icon,
 * and clicks them while counting the `playPausePressed` and `tapped` signals. The helpers read a
 * button's icon and click the centre of an item.
 */
#include "TestQml.h"

#include <QQmlApplicationEngine>
#include <QSignalSpy>
#include <QtTest>

// The current tutorial's card: its thumbnail button and its round button show what the
// player is doing (play while it is not playing, pause while it is) and a click on either
// plays or pauses it, not the card's own "play from the start". Other cards have no such
// buttons: a click on their thumbnail plays the tutorial.
class TestTutorialCardButtons : public QObject {
    Q_OBJECT
private:
    static QString icon(QQuickItem *button)
    {
        // The icon is the text of the button's content item, which is why the data rows give names
        // such as play_arrow.
        return button->property("contentItem").value<QQuickItem *>()->property("text").toString();
    }

    static void click(QQuickWindow *window, QQuickItem *item)
    {
        // `mouseClick` takes a point in window coordinates, so the item's centre is mapped to the
        // scene first.
        QTest::mouseClick(window, Qt::LeftButton, {},
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
    }

private slots:
    void buttonsFollowAndDriveThePlayer_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("playerReady");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<bool>("buttons");
        QTest::addColumn<QString>("thumbnailIcon");
        QTest::newRow("current, paused") << true << true << false << true << "play_arrow";
        QTest::newRow("current, playing") << true << true << true << true << "pause";
        // With `playing` true but the player not ready, the row expects hidden buttons and
        // play_arrow, so `playing` alone does not switch the icon.
        QTest::newRow("current, next video still loading") << true << false << true << false << "play_arrow";
        QTest::newRow("another card") << false << true << true << false << "play_arrow";
    }

    void buttonsFollowAndDriveThePlayer()
    {
        QFETCH(bool, current);
        QFETCH(bool, playerReady);
        QFETCH(bool, playing);
        QFETCH(bool, buttons);
        QFETCH(QString, thumbnailIcon);
        QQmlApplicationEngine engine;
        QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Tutorials/TutorialCard"),
            QStringLiteral("objectName: 'card', width: 600, record: ({ id: 7, title: 'Fractions' }), "
                           "current: %1, playerReady: %2, playing: %3")
                .arg(current)
                .arg(playerReady)
                .arg(playing));
        QVERIFY(window);
        QQuickItem *card = nullptr;
        // The card may not exist right away, so the lookup is retried until it returns non-null.
        QTRY_VERIFY((card = TestQml::named(window, QStringLiteral("card"))));
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // The spies are made before any click, so their counts start at zero for this row.
        QSignalSpy playPause(card, SIGNAL(playPausePressed()));
        QSignalSpy tapped(card, SIGNAL(tapped()));
        QQuickItem *thumbnail = TestQml::named(window, QStringLiteral("thumbnailPlayPause"));
        QQuickItem *round = TestQml::named(window, QStringLiteral("cardPlayPause"));
        QVERIFY(thumbnail && round);

        QCOMPARE(icon(thumbnail), thumbnailIcon);
        QCOMPARE(round->isVisible(), buttons);
        if (buttons)
            QCOMPARE(icon(round),
                playing ? QStringLiteral("pause_circle_filled") : QStringLiteral("play_circle_filled"));

        click(window, thumbnail);
        // A shown thumbnail button turns its click into `playPausePressed` and not into `tapped`;
        // without buttons the click is the card's `tapped`.
        QCOMPARE(playPause.size(), buttons ? 1 : 0);
        QCOMPARE(tapped.size(), buttons ? 0 : 1);
        if (buttons) {
            // The round button is clicked only when it is visible; its click adds a second
            // `playPausePressed` and still no `tapped`.
            click(window, round);
            QCOMPARE(playPause.size(), 2);
            QCOMPARE(tapped.size(), 0);
        }
    }
};

QTEST_MAIN(TestTutorialCardButtons)
#include "tst_TutorialCardButtons.moc"
