#pragma once
#include "Library/Fetch.h"
#include "Student/Home/Course.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// The subject dashboard: the student's subjects as Course cards and the banner fade-in.
// The subject list is fetched when the screen is created and again when the banner starts
// to fade in; `subjects` holds the latest fetch (its value a list of Course).
class DashboardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal bannerOpacity READ bannerOpacity NOTIFY bannerOpacityChanged)
    Q_PROPERTY(Fetch *subjects READ subjects CONSTANT)
public:
    static constexpr int bannerDelayMs = 500;

    explicit DashboardState(QObject *parent = nullptr);

    qreal bannerOpacity() const { return m_bannerOpacity; }
    Fetch *subjects() const { return m_subjects; }

    // Shows the banner after bannerDelayMs and then fetches the subjects again.
    Q_INVOKABLE void startAnimation();
    // Runs getSubjectList into `subjects`.
    Q_INVOKABLE void loadSubjects();

    // The student's subjects from "/student/subject-list". Never fails: every failure ends
    // in console lines and an empty list.
    static QCoro::Task<QList<Course>> getSubjectList();

signals:
    void bannerOpacityChanged();

private:
    qreal m_bannerOpacity = 0.0;
    Fetch *m_subjects;
    QTimer m_bannerTimer;
};
