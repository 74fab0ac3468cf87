/*
 * Checks the staggered list entry. ListViewItemAnimationState's opacityAt and offsetAt are tested
 * at set moments of the run, with milliseconds turned into progress by dividing by durationMs.
 * Real ListViewItemAnimation items built by a Repeater are also tested: whether their column is
 * shown or hidden, they must reach progress 1 with full opacity and no offset.
 */
#include "TestQml.h"
#include "Widgets/ListViewItemAnimationState.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The staggered entry: opacity and horizontal offset of an item at a moment of the 700 ms run.
class TestListViewItemAnimation : public QObject {
    Q_OBJECT
private slots:
    void entry_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("ms");
        QTest::addColumn<qreal>("opacity");
        QTest::addColumn<qreal>("offset");

        // Each item starts 140 ms after the one before it. The rows fit offset = 10·(1−e/350)^5
        // and opacity = 1−(1−e/280)^5, with e the milliseconds since that item's start. At e =
        // 140: 10·0.6^5 = 0.7776 and 1−0.5^5 = 0.96875.
        QTest::newRow("first, at start") << 0 << 0 << 0.0 << 10.0;
        QTest::newRow("first, mid fade") << 0 << 140 << 0.96875 << 0.7776;
        QTest::newRow("first, in place at 350 ms") << 0 << 350 << 1.0 << 0.0;
        QTest::newRow("second, waits its turn") << 1 << 140 << 0.0 << 10.0;
        QTest::newRow("second, mid fade") << 1 << 280 << 0.96875 << 0.7776;
        // Index 4 starts at 560 ms, so at 699 ms e = 139, giving 0.9676 and 0.7963. At 700 ms it
        // snaps into place; index 5 would start at 700 ms and stays hidden until then.
        QTest::newRow("fifth, cut short just before the end") << 4 << 699 << 0.9676 << 0.7963;
        QTest::newRow("fifth, at the end") << 4 << 700 << 1.0 << 0.0;
        QTest::newRow("sixth, invisible during the run") << 5 << 699 << 0.0 << 10.0;
        QTest::newRow("sixth, appears at 700 ms") << 5 << 700 << 1.0 << 0.0;
    }

    void entry()
    {
        QFETCH(int, index);
        QFETCH(int, ms);
        QFETCH(qreal, opacity);
        QFETCH(qreal, offset);
        // Progress is the fraction of the whole run, so 700 ms gives 1.0 and 140 ms gives 0.2.
        const qreal progress = qreal(ms) / ListViewItemAnimationState::durationMs;
        // The tolerance of 1e-3 allows for expected values rounded to four places; on failure the
        // actual value is printed.
        QVERIFY2(qAbs(ListViewItemAnimationState::opacityAt(index, progress) - opacity) < 1e-3,
            qPrintable(QString::number(ListViewItemAnimationState::opacityAt(index, progress))));
        QVERIFY2(qAbs(ListViewItemAnimationState::offsetAt(index, progress) - offset) < 1e-3,
            qPrintable(QString::number(ListViewItemAnimationState::offsetAt(index, progress))));
    }

    // Items made while hidden (a list rebuilt under a covering screen) still run their
    // entry, so they stand fully visible in place when the list is shown again.
    void itemsMadeHiddenEndVisible_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::newRow("shown") << true;
        QTest::newRow("hidden") << false;
    }

    void itemsMadeHiddenEndVisible()
    {
        QFETCH(bool, shown);
        QQmlApplicationEngine engine;
        TestQml::prepare(engine);
        // %1 sets the Column's visible flag, so the "hidden" row builds all three items inside an
        // invisible parent.
        engine.loadData(QStringLiteral(R"(
            import QtQuick
            import Kestrune
            Window {
                width: 300
                height: 300
                visible: true
                Column {
                    visible: %1
                    Repeater {
                        model: 3
                        ListViewItemAnimation {
                            index: model.index
                            width: 100
                            height: 20
                            Rectangle { anchors.fill: parent }
                        }
                    }
                }
            })")
                            .arg(shown ? QStringLiteral("true") : QStringLiteral("false"))
                            .toUtf8());
        // Exactly one root object: zero would mean the inline QML failed to load.
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(window);
        // Items a Repeater makes are children in the visual tree only.
        QList<ListViewItemAnimationState *> states;
        QList<QQuickItem *> pending { window->contentItem() };
        while (!pending.isEmpty()) {
            QQuickItem *item = pending.takeLast();
            // The state objects are direct QObject children of the items, so each is found once as
            // the visual tree is walked.
            states << item->findChildren<ListViewItemAnimationState *>(Qt::FindDirectChildrenOnly);
            pending << item->childItems();
        }
        // One state for each of the Repeater's three items.
        QCOMPARE(states.size(), 3);
        for (ListViewItemAnimationState *state : states) {
            // QTRY waits for the run to finish, which in the hidden row is the point under test;
            // the final values are then exact.
            QTRY_COMPARE(state->progress(), 1.0);
            QCOMPARE(state->opacity(), 1.0);
            QCOMPARE(state->offset(), 0.0);
        }
    }
};

QTEST_MAIN(TestListViewItemAnimation)
#include "tst_ListViewItemAnimation.moc"
