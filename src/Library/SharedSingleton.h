#pragma once
#include <QJSEngine>

class QQmlEngine;

// One app-wide object that C++ and QML share. A class derives from SharedSingleton<Self>,
// keeps its default constructor private and befriends SharedSingleton<Self>: QML then
// takes the object from create() instead of making one of its own.
template<typename T> class SharedSingleton {
public:
    static T *instance()
    {
        static T *object = new T;
        return object;
    }

    static T *create(QQmlEngine *, QJSEngine *)
    {
        QJSEngine::setObjectOwnership(instance(), QJSEngine::CppOwnership);
        return instance();
    }
};
