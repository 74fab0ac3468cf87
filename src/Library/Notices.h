#pragma once
#include "SharedSingleton.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// Short user notices: each one is a console line and a non-blocking toast.
// The toast host of the window shell listens to `shown`.
class Notices : public QObject, public SharedSingleton<Notices> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    enum Kind { Error, Success };
    Q_ENUM(Kind)

    using SharedSingleton::create;
    using SharedSingleton::instance;

    // "ERROR: " + text on the console, and a toast.
    static void error(const QString &text);
    // "SUCCESS: " + text on the console, and a toast.
    static void success(const QString &text);

signals:
    void shown(Notices::Kind kind, const QString &text);

private:
    friend SharedSingleton<Notices>;
    Notices() = default;
};
