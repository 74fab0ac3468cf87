#pragma once
#include "SharedSingleton.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QQuickWindow;

// Scrolling pages and lists from the keyboard, and keeping the focus in view.
// - byKey: the scrolling keys (Up/Down, Page Up/Down, Home/End with or without Ctrl) move a
//   Flickable (a ListView, or a ScrollView's contentItem) that a focused child passed on.
//   Home goes to the top of the view (the oldest message of the tutor's conversation,
//   which is laid out from the bottom up), End to its bottom.
// - follow: in that window, an item that takes the focus by the keyboard (Tab, a screen's
//   own forceActiveFocus) is scrolled into view in every Flickable around it, and so is
//   the focused item when Space or Enter is about to act on it. A mouse click scrolls
//   nothing: a student selecting a long answer keeps the place.
class KeyboardScroll : public QObject, public SharedSingleton<KeyboardScroll> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using SharedSingleton::create;
    using SharedSingleton::instance;

    // True when the key scrolled (or would, at a bound): the caller then accepts it.
    Q_INVOKABLE bool byKey(QQuickItem *flickable, int key, int modifiers);
    Q_INVOKABLE void follow(QObject *window);
    // Scrolls every Flickable around `item` so that the item shows (its top first when it
    // is taller than the view).
    Q_INVOKABLE static void reveal(QQuickItem *item);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend SharedSingleton<KeyboardScroll>;
    KeyboardScroll() = default;

    // Held as a plain object: the filter still sees events while the window is being
    // destroyed, when it is no QQuickWindow any more.
    QPointer<QObject> m_window;
};
