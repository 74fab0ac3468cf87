#include "Library/KeyboardScroll.h"
#include "TestQml.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

// Scrolling from the keyboard: the keys a focused control leaves move the page or list,
// and an item that takes the focus from the keyboard is brought into view.
class TestKeyboardScroll : public QObject {
    Q_OBJECT
private:
    QQmlEngine engine;
    std::unique_ptr<QObject> root;
    QQuickWindow *window = nullptr;
    QQuickItem *page = nullptr;
    QQuickItem *list = nullptr;

    // Made by a Repeater or a list, items are no children of the window's object.
    QQuickItem *item(const char *name) const
    {
        for (QQuickItem *candidate : TestQml::visualTree(window->contentItem())) {
            if (candidate->objectName() == QLatin1String(name))
                return candidate;
        }
        return nullptr;
    }
    static qreal y(const QQuickItem *flickable) { return flickable->property("contentY").toReal(); }

private slots:
    void initTestCase()
    {
        TestQml::prepare(engine);
        QQmlComponent component(&engine);
        // A page of twenty 100-pixel fields in a 300-pixel view, and a chat-like list of
        // forty rows laid out from the bottom up, its newest row (0) at the bottom.
        component.setData(R"(
            import QtQuick
            import Kestrune
            Window {
                width: 400; height: 600; visible: true
                Flickable {
                    objectName: "page"
                    width: 200; height: 300
                    contentHeight: column.height
                    Column {
                        id: column
                        Repeater {
                            model: 20
                            Rectangle {
                                objectName: "field" + index
                                width: 200; height: 100
                                activeFocusOnTab: true
                            }
                        }
                    }
                }
                ListView {
                    objectName: "list"
                    x: 200; width: 200; height: 300
                    verticalLayoutDirection: ListView.BottomToTop
                    model: 40
                    delegate: Rectangle {
                        objectName: "row" + index
                        width: 200; height: 40 + (index % 3) * 30
                    }
                }
            })",
            QUrl());
        root.reset(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        KeyboardScroll::instance()->follow(window);
        page = item("page");
        list = item("list");
        QVERIFY(page && list);
    }

    void keysMoveThePage_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<qreal>("from");
        QTest::addColumn<qreal>("to");
        QTest::newRow("down") << int(Qt::Key_Down) << 0 << 0.0 << 48.0;
        QTest::newRow("up, stopping at the top") << int(Qt::Key_Up) << 0 << 20.0 << 0.0;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << 0 << 100.0 << 370.0;
        QTest::newRow("page down, stopping at the end") << int(Qt::Key_PageDown) << 0 << 1600.0 << 1700.0;
        QTest::newRow("end") << int(Qt::Key_End) << 0 << 0.0 << 1700.0;
        QTest::newRow("ctrl+home") << int(Qt::Key_Home) << int(Qt::ControlModifier) << 900.0 << 0.0;
    }

    void keysMoveThePage()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(qreal, from);
        QFETCH(qreal, to);
        page->setProperty("contentY", from);
        QVERIFY(KeyboardScroll::instance()->byKey(page, key, modifiers));
        QCOMPARE(y(page), to);
    }

    // Other keys, and scrolling keys with other modifiers, are left to the control.
    void otherKeysAreLeft()
    {
        page->setProperty("contentY", 0.0);
        QVERIFY(!KeyboardScroll::instance()->byKey(page, Qt::Key_A, 0));
        QVERIFY(!KeyboardScroll::instance()->byKey(page, Qt::Key_Down, Qt::ShiftModifier));
        QVERIFY(!KeyboardScroll::instance()->byKey(window->contentItem(), Qt::Key_Down, 0));
        QCOMPARE(y(page), 0.0);
    }

    // Home reaches the oldest row at the top of a list laid out from the bottom up, and
    // End the newest at its bottom, though the list knows the rows' heights only roughly.
    void homeAndEndOfABottomUpList()
    {
        const auto shownWhole = [this](const char *name) {
            QQuickItem *row = item(name);
            if (!row || !row->isVisible())
                return false;
            const QRectF box = row->mapRectToItem(list, QRectF(0, 0, row->width(), row->height()));
            return box.top() >= -0.5 && box.bottom() <= list->height() + 0.5;
        };
        QTRY_VERIFY(shownWhole("row0"));
        QVERIFY(KeyboardScroll::instance()->byKey(list, Qt::Key_Home, Qt::ControlModifier));
        QTRY_VERIFY(shownWhole("row39"));
        QVERIFY(KeyboardScroll::instance()->byKey(list, Qt::Key_End, Qt::ControlModifier));
        QTRY_VERIFY(shownWhole("row0"));
    }

    // A field reached by the keyboard scrolls into view; a click scrolls nothing.
    void theFocusIsFollowed()
    {
        page->setProperty("contentY", 0.0);
        item("field7")->forceActiveFocus(Qt::TabFocusReason);
        QTRY_COMPARE(y(page), 700.0 + 100 + 8 - 300);
        item("field1")->forceActiveFocus(Qt::MouseFocusReason);
        QTest::qWait(50);
        QCOMPARE(y(page), 508.0);
        item("field2")->forceActiveFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(y(page), 200.0 - 8);
    }
};

QTEST_MAIN(TestKeyboardScroll)
#include "tst_KeyboardScroll.moc"
