#include "KeyboardScroll.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

namespace {

// How far an arrow key moves, and the room kept around an item brought into view.
constexpr qreal arrowStep = 48;
constexpr qreal revealMargin = 8;

bool isFlickable(const QQuickItem *item)
{
    return item && item->inherits("QQuickFlickable");
}

qreal number(const QQuickItem *item, const char *name)
{
    return item->property(name).toReal();
}

// The contentY range a Flickable may rest in.
std::pair<qreal, qreal> bounds(const QQuickItem *flickable)
{
    const qreal top = number(flickable, "originY") - number(flickable, "topMargin");
    const qreal bottom = number(flickable, "originY") + number(flickable, "contentHeight")
        + number(flickable, "bottomMargin") - flickable->height();
    return { top, std::max(top, bottom) };
}

void scrollTo(QQuickItem *flickable, qreal y)
{
    const auto [top, bottom] = bounds(flickable);
    // A flick still under way would carry the view on past the new place.
    QMetaObject::invokeMethod(flickable, "cancelFlick");
    flickable->setProperty("contentY", std::clamp(y, top, bottom));
}

// Home and End. A list knows the height of the rows it has not made only roughly: once
// the rows at the new place are laid out, its bounds may have moved, so it goes again.
void toBound(QQuickItem *flickable, bool top)
{
    const bool list = flickable->metaObject()->indexOfMethod("forceLayout()") >= 0;
    for (int round = 0; round < 8; ++round) {
        const auto [first, last] = bounds(flickable);
        scrollTo(flickable, top ? first : last);
        if (!list)
            return;
        QMetaObject::invokeMethod(flickable, "forceLayout");
        if (bounds(flickable) == std::pair(first, last))
            return;
    }
}

void revealIn(QQuickItem *flickable, QQuickItem *item)
{
    auto *content = flickable->property("contentItem").value<QQuickItem *>();
    if (!content)
        return;
    const QRectF box = item->mapRectToItem(content, QRectF(0, 0, item->width(), item->height()));
    const qreal top = number(flickable, "contentY");
    const qreal height = flickable->height();
    if (box.top() - revealMargin < top)
        scrollTo(flickable, box.top() - revealMargin);
    else if (box.bottom() + revealMargin > top + height)
        scrollTo(flickable, std::min(box.top() - revealMargin, box.bottom() + revealMargin - height));
}

} // namespace

bool KeyboardScroll::byKey(QQuickItem *flickable, int key, int modifiers)
{
    if (!isFlickable(flickable))
        return false;
    const auto mods = Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
    const qreal y = number(flickable, "contentY");
    const qreal page = flickable->height() * 0.9;
    if (key == Qt::Key_Home || key == Qt::Key_End) {
        if (mods != Qt::NoModifier && mods != Qt::ControlModifier)
            return false;
        toBound(flickable, key == Qt::Key_Home);
        return true;
    }
    if (mods != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_Up:
        scrollTo(flickable, y - arrowStep);
        return true;
    case Qt::Key_Down:
        scrollTo(flickable, y + arrowStep);
        return true;
    case Qt::Key_PageUp:
        scrollTo(flickable, y - page);
        return true;
    case Qt::Key_PageDown:
        scrollTo(flickable, y + page);
        return true;
    default:
        return false;
    }
}

void KeyboardScroll::follow(QObject *window)
{
    if (!qobject_cast<QQuickWindow *>(window))
        return;
    m_window = window;
    // On the application: the focus events go to the items, not to the window.
    qApp->installEventFilter(this);
}

void KeyboardScroll::reveal(QQuickItem *item)
{
    if (!item)
        return;
    for (QQuickItem *around = item->parentItem(); around; around = around->parentItem()) {
        if (isFlickable(around))
            revealIn(around, item);
    }
}

bool KeyboardScroll::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_window)
        return false;
    if (event->type() == QEvent::FocusIn) {
        auto *item = qobject_cast<QQuickItem *>(watched);
        if (item && item->window() == m_window.data()
            && static_cast<QFocusEvent *>(event)->reason() != Qt::MouseFocusReason) {
            // Once the new screen or row has its place.
            QMetaObject::invokeMethod(
                this, [item = QPointer<QQuickItem>(item)] { reveal(item); }, Qt::QueuedConnection);
        }
    } else if (event->type() == QEvent::KeyPress && watched == m_window.data()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *window = qobject_cast<QQuickWindow *>(watched);
        if (window && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter))
            reveal(window->activeFocusItem());
    }
    return false;
}
