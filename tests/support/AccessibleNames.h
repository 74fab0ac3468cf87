#pragma once
#include <QAccessible>
#include <QQuickWindow>
#include <QStringList>

// The names a screen reader finds in `window`'s accessibility tree (turn accessibility on
// with QAccessible::setActive(true) before the window is made). The walk is bounded.
inline QStringList accessibleNames(QQuickWindow *window)
{
    QStringList names;
    QList<QAccessibleInterface *> pending { QAccessible::queryAccessibleInterface(window) };
    for (int visited = 0; !pending.isEmpty() && visited < 20000; ++visited) {
        QAccessibleInterface *node = pending.takeLast();
        if (!node)
            continue;
        names << node->text(QAccessible::Name);
        for (int i = 0; i < node->childCount(); ++i)
            pending << node->child(i);
    }
    return names;
}
