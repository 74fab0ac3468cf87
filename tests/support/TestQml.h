#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QObject;
class QQmlApplicationEngine;
class QQmlEngine;
class QQuickItem;
class QQuickWindow;

// QML for GUI tests: the app's module, linked statically, on the engine's import path, and
// the window screens are shown in (run on the offscreen platform by ctest's environment).
namespace TestQml {
void prepare(QQmlEngine &engine);

// Loads into `engine` a 1000x700 window with a StackView as the app has, and pushes the
// module's `screen` (a path such as "Student/Home/Dashboard") with `properties`, the members of
// a QML object literal ("course: testCourse"); no screen leaves the stack empty. The
// window's function open(url, args) pushes and returns the new page. Null when the
// window could not be made.
QQuickWindow *show(QQmlApplicationEngine &engine, const QString &screen = {}, const QString &properties = {});

// Every item from `root` down.
QList<QQuickItem *> visualTree(QQuickItem *root);
// The first item called `name` in the window (popups too: they live in its overlay).
QQuickItem *named(QQuickWindow *window, const QString &name);
// Like named(), also among the items' other children (state objects, chart series).
QObject *namedObject(QQuickWindow *window, const QString &name);
// The texts of the window's Text items, the hidden ones only when asked for.
QStringList texts(QQuickWindow *window, bool includeHidden = false);

// The first object of type T made by a screen in the window (a screen's state object).
template<typename T> T *stateOf(QQuickWindow *window);
} // namespace TestQml

#include <QQuickItem>
#include <QQuickWindow>

template<typename T> T *TestQml::stateOf(QQuickWindow *window)
{
    for (QQuickItem *item : visualTree(window->contentItem()))
        if (auto *state = item->findChild<T *>(QString(), Qt::FindDirectChildrenOnly))
            return state;
    return nullptr;
}
