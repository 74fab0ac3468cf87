#include "Routes.h"

#include <QList>
#include <QPair>

namespace {

using Route = QPair<QLatin1StringView, QLatin1StringView>;

// Route name -> file, one line per screen, grouped by folder.
const QList<Route> &table()
{
    static const QList<Route> routes {
        { QLatin1StringView("SignIn"), QLatin1StringView("SignIn.qml") },
        { QLatin1StringView("forgot"), QLatin1StringView("forgot.qml") },
        { QLatin1StringView("veryfy"), QLatin1StringView("veryfy.qml") },

        { QLatin1StringView("MainNav"), QLatin1StringView("Student/MainNav.qml") },
        { QLatin1StringView("Dashboard"), QLatin1StringView("Student/Dashboard.qml") },
        { QLatin1StringView("StudentProfile"), QLatin1StringView("Student/StudentProfile.qml") },
        { QLatin1StringView("FeedbackController"), QLatin1StringView("Student/FeedbackController.qml") },
        { QLatin1StringView("Subject"), QLatin1StringView("Student/Subject.qml") },
        { QLatin1StringView("ExamHistory"), QLatin1StringView("Student/ExamHistory.qml") },
        { QLatin1StringView("ExamReport"), QLatin1StringView("Student/ExamReport.qml") },
        { QLatin1StringView("/fullscreen"), QLatin1StringView("Student/FullScreenVideo.qml") },
        { QLatin1StringView("PDFScreen"), QLatin1StringView("Student/PDFScreen.qml") },
        { QLatin1StringView("PodcastDashboard"), QLatin1StringView("Student/PodcastDashboard.qml") },
        { QLatin1StringView("PodcastSubject"), QLatin1StringView("Student/PodcastSubject.qml") },
        { QLatin1StringView("LiveTeacherAudio"), QLatin1StringView("Student/LiveTeacherAudio.qml") },
        { QLatin1StringView("StartYourExam"), QLatin1StringView("Student/StartYourExam.qml") },
        { QLatin1StringView("Test"), QLatin1StringView("Student/Test.qml") },
        { QLatin1StringView("ExamComplete"), QLatin1StringView("Student/ExamComplete.qml") },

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
    for (const Route &entry : table())
        if (entry.first == route)
            return entry.second;
    return {};
}

QString routeOf(const QString &file)
{
    for (const Route &entry : table())
        if (entry.second == file)
            return entry.first;
    return {};
}

QStringList all()
{
    QStringList names;
    for (const Route &entry : table())
        names << entry.first;
    return names;
}

} // namespace Routes
