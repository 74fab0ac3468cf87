#pragma once
#include "Student/Home/Course.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The texts of one subject card that are derived from its Course.
class CourseCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Course course READ course WRITE setCourse NOTIFY courseChanged)
    Q_PROPERTY(QString initial READ initial NOTIFY courseChanged)
    Q_PROPERTY(QString completion READ completion NOTIFY courseChanged)
public:
    using QObject::QObject;

    Course course() const { return m_course; }
    void setCourse(const Course &course);

    // The title's first character as written (a capital is not forced); empty for an
    // empty title.
    QString initial() const;
    // "150% Complete": the progress as it is, above 100 too.
    QString completion() const;

signals:
    void courseChanged();

private:
    Course m_course;
};
