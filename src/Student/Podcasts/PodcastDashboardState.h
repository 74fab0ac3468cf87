#pragma once
#include "Library/Fetch.h"
#include "Service/ApiResult.h"
#include "Student/Home/Course.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The "Podcasts" tab: the podcast subjects as coloured cards under the banner. The list is
// fetched when the screen is created, again when the banner starts to fade in, and on
// every "Retry"; `subjects` holds the latest fetch (its value a list of Course). An empty
// list fails the fetch like any other failure: there is no separate empty view.
class PodcastDashboardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal bannerOpacity READ bannerOpacity NOTIFY bannerOpacityChanged)
    Q_PROPERTY(Fetch *subjects READ subjects CONSTANT)
    Q_PROPERTY(QString failureText READ failureText CONSTANT)
public:
    static constexpr int bannerDelayMs = 500;

    explicit PodcastDashboardState(QObject *parent = nullptr);

    qreal bannerOpacity() const { return m_bannerOpacity; }
    Fetch *subjects() const { return m_subjects; }
    // What the failed state says, for every kind of failure.
    static QString failureText();

    // Shows the banner after bannerDelayMs and then fetches the subjects again.
    Q_INVOKABLE void startAnimation();
    // Runs getSubjectList into `subjects` (also "Retry").
    Q_INVOKABLE void loadSubjects();

    // The podcast subjects of "/student/podcast-list"; fails on anything but a non-empty
    // list of well-formed records.
    static QCoro::Task<ApiResult<QList<Course>>> getSubjectList();

signals:
    void bannerOpacityChanged();

private:
    qreal m_bannerOpacity = 0.0;
    Fetch *m_subjects;
    QTimer m_bannerTimer;
};
