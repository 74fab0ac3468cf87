#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// Short user notices: each one is a console line and a non-blocking toast.
// The toast host of the window shell listens to `shown`.
class Notices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum Kind { Error, Success };
    Q_ENUM(Kind)

    static Notices *instance();
    static Notices *create(QQmlEngine *, QJSEngine *);

    // "ERROR: " + text on the console, and a toast.
    static void error(const QString &text);
    // "SUCCESS: " + text on the console, and a toast.
    static void success(const QString &text);

signals:
    void shown(Notices::Kind kind, const QString &text);

private:
    // Private, so that QML takes the shared instance from create() instead of making its own.
    Notices() = default;
};
