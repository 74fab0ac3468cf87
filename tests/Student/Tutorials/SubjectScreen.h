#pragma once
#include "TestQml.h"

#include "Student/Home/Course.h"

#include <QQmlApplicationEngine>
#include <QQmlContext>

// The subject screen of the course "Maths" (id 5, so its list is "/student/tutorials/5")
// in a test window of the default size; null when the window could not be made.
inline QQuickWindow *showSubjectScreen(QQmlApplicationEngine &engine)
{
    engine.rootContext()->setContextProperty(
        QStringLiteral("testCourse"), QVariant::fromValue(Course(QStringLiteral("Maths"), {}, 0, 5)));
    return TestQml::show(
        engine, QStringLiteral("Student/Tutorials/Subject"), QStringLiteral("course: testCourse"));
}
