/*
 * Loads the app's statically linked QML module into test engines and searches the windows they
 * show. show() calls prepare() itself, then builds an ApplicationWindow around a StackView from
 * inline QML. named(), namedObject() and texts() all walk the window's content item through
 * visualTree().
 */
#include "TestQml.h"

#include <QQmlApplicationEngine>
#include <QtQml/qqmlextensionplugin.h>

// Lives here, in the file every QML test pulls in through prepare(), so that the
// static module is registered exactly once per test binary.
Q_IMPORT_QML_PLUGIN(KestrunePlugin)

namespace TestQml {

void prepare(QQmlEngine &engine)
{
    engine.addImportPath(QStringLiteral(":/qt/qml"));
}

QQuickWindow *show(QQmlApplicationEngine &engine, const QString &screen, const QString &properties)
{
    prepare(engine);
    // An empty screen yields no onCompleted line, so the stack stays empty. For example,
    // "Student/Home/Dashboard" with "course: testCourse" becomes
    // stack.push("qrc:/qt/qml/Kestrune/Student/Home/Dashboard.qml", { course: testCourse }).
    const QString push = screen.isEmpty()
        ? QString()
        : QStringLiteral("Component.onCompleted: stack.push(\"qrc:/qt/qml/Kestrune/%1.qml\", { %2 })")
              .arg(screen, properties);
    engine.loadData(QStringLiteral(R"(
        import QtQuick
        import QtQuick.Controls
        ApplicationWindow {
            width: 1000
            height: 700
            visible: true
            function open(url, args) {
                return stack.push(url, args)
            }
            %1
            StackView {
                id: stack
                anchors.fill: parent
            }
        })")
                        .arg(push)
                        .toUtf8());
    // No root object means the inline QML failed to load; a root that is not a QQuickWindow also
    // gives null through qobject_cast.
    return engine.rootObjects().isEmpty() ? nullptr
                                          : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
}

QList<QQuickItem *> visualTree(QQuickItem *root)
{
    QList<QQuickItem *> all;
    // Used as a stack: taking the last entry visits the root, then the last child's whole subtree
    // before its earlier siblings. With children A and B the order is root, B, B's descendants, A,
    // which decides which match named() returns first.
    QList<QQuickItem *> pending { root };
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        all << item;
        pending << item->childItems();
    }
    return all;
}

QQuickItem *named(QQuickWindow *window, const QString &name)
{
    for (QQuickItem *item : visualTree(window->contentItem()))
        if (item->objectName() == name)
            return item;
    return nullptr;
}

QObject *namedObject(QQuickWindow *window, const QString &name)
{
    for (QQuickItem *item : visualTree(window->contentItem())) {
        if (item->objectName() == name)
            return item;
        // children() also holds non-visual objects such as state objects and chart series, which
        // childItems() and so visualTree() never reach.
        for (QObject *child : item->children())
            if (child->objectName() == name)
                return child;
    }
    return nullptr;
}

QStringList texts(QQuickWindow *window, bool includeHidden)
{
    QStringList found;
    // inherits() matches by meta-object class name, so subclasses of the Text type are found too.
    for (QQuickItem *item : visualTree(window->contentItem()))
        if (item->inherits("QQuickText") && (includeHidden || item->isVisible()))
            found << item->property("text").toString();
    return found;
}

} // namespace TestQml
