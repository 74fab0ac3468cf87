/*
 * Maps each screen's route name to its QML file path in the module, with lookups both ways and a
 * list of every name. A single table, built on first use inside table(), is what fileOf, routeOf
 * and all walk in order. Each lookup is a linear scan, so the first matching entry wins and a miss
 * gives an empty QString.
 */
#include "Routes.h"

#include <QList>
#include <QPair>

namespace {

using Route = QPair<QLatin1StringView, QLatin1StringView>;

// Route name -> file, one line per screen, grouped by folder.
const QList<Route> &table()
{
    // A function-local static is built once, on the first call, and lives until exit; each view
    // refers to a string literal, so the table holds no string copies.
    static const QList<Route> routes {
        { QLatin1StringView("SignIn"), QLatin1StringView("SignIn.qml") },
        { QLatin1StringView("forgot"), QLatin1StringView("forgot.qml") },
        { QLatin1StringView("veryfy"), QLatin1StringView("veryfy.qml") },
        { QLatin1StringView("SchoolSettings"), QLatin1StringView("SchoolSettings.qml") },

        { QLatin1StringView("MainNav"), QLatin1StringView("Student/Home/MainNav.qml") },
        { QLatin1StringView("Dashboard"), QLatin1StringView("Student/Home/Dashboard.qml") },
        { QLatin1StringView("StudentProfile"), QLatin1StringView("Student/Home/StudentProfile.qml") },
        { QLatin1StringView("FeedbackController"), QLatin1StringView("Student/Home/FeedbackController.qml") },
        { QLatin1StringView("Subject"), QLatin1StringView("Student/Tutorials/Subject.qml") },
        { QLatin1StringView("ExamHistory"), QLatin1StringView("Student/Exams/ExamHistory.qml") },
        { QLatin1StringView("ExamReport"), QLatin1StringView("Student/Exams/ExamReport.qml") },
        { QLatin1StringView("/fullscreen"), QLatin1StringView("Student/Tutorials/FullScreenVideo.qml") },
        { QLatin1StringView("PDFScreen"), QLatin1StringView("Student/Tutorials/PDFScreen.qml") },
        { QLatin1StringView("PodcastDashboard"), QLatin1StringView("Student/Podcasts/PodcastDashboard.qml") },
        { QLatin1StringView("PodcastSubject"), QLatin1StringView("Student/Podcasts/PodcastSubject.qml") },
        { QLatin1StringView("LiveTeacherAudio"), QLatin1StringView("Student/Tutor/LiveTeacherAudio.qml") },
        { QLatin1StringView("StartYourExam"), QLatin1StringView("Student/Exams/StartYourExam.qml") },
        { QLatin1StringView("Test"), QLatin1StringView("Student/Exams/Test.qml") },
        { QLatin1StringView("ExamComplete"), QLatin1StringView("Student/Exams/ExamComplete.qml") },

        { QLatin1StringView("ParentDashboard"), QLatin1StringView("Parent/ParentDashboard.qml") },
        { QLatin1StringView("ExamLog"), QLatin1StringView("Parent/ExamLog.qml") },
        { QLatin1StringView("BuySubscription"), QLatin1StringView("Parent/BuySubscription.qml") },
        { QLatin1StringView("PaymentSuccessful"), QLatin1StringView("Parent/PaymentSuccessful.qml") },
    };
    return routes;
}

} // namespace

namespace Routes {

QString fileOf(const QString &route)
{
    // The name must match exactly, case included: fileOf("Dashboard") gives
    // "Student/Home/Dashboard.qml", while fileOf("dashboard") gives an empty text.
    for (const Route &entry : table())
        if (entry.first == route)
            return entry.second;
    return {};
}

QString routeOf(const QString &file)
{
    // The path must be given as stored, folders included: routeOf("Student/Home/Dashboard.qml")
    // gives "Dashboard", while routeOf("Dashboard.qml") gives an empty text.
    for (const Route &entry : table())
        if (entry.second == file)
            return entry.first;
    return {};
}

QStringList all()
{
    // Names come out in table order, so "SignIn" is first.
    QStringList names;
    for (const Route &entry : table())
        names << entry.first;
    return names;
}

} // namespace Routes
