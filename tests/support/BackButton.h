#pragma once
#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>

// The mouse's back button pressed and released over the window's middle, sent to the
// window as the platform delivers it.
inline void clickBackButton(QWindow *window)
{
    const QPointF at(window->width() / 2.0, window->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, window->mapToGlobal(at), Qt::BackButton, Qt::BackButton,
        Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, window->mapToGlobal(at), Qt::BackButton, Qt::NoButton,
        Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
    QCoreApplication::sendEvent(window, &release);
}
