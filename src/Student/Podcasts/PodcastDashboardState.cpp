#include "PodcastDashboardState.h"

#include "Student/Podcasts/PodcastApi.h"

PodcastDashboardState::PodcastDashboardState(QObject *parent) : QObject(parent), m_subjects(new Fetch(this))
{
    m_subjects->reloadWhenBack([this] { loadSubjects(); });
    m_bannerTimer.setSingleShot(true);
    m_bannerTimer.setInterval(bannerDelayMs);
    connect(&m_bannerTimer, &QTimer::timeout, this, [this] {
        m_bannerOpacity = 1.0;
        emit bannerOpacityChanged();
        // The screen is drawn anew with the banner, and that drawing fetches again.
        loadSubjects();
    });
}

QString PodcastDashboardState::failureText()
{
    // The space before the comma and the single ellipsis character belong to the text.
    return tr("Thank you for your patience , something special is coming soon…");
}

void PodcastDashboardState::startAnimation()
{
    m_bannerTimer.start();
}

void PodcastDashboardState::loadSubjects()
{
    m_subjects->run(getSubjectList(), [](const QList<Course> &courses) {
        QVariantList list;
        list.reserve(courses.size());
        for (const Course &course : courses)
            list << QVariant::fromValue(course);
        return QVariant(list);
    });
}

QCoro::Task<ApiResult<QList<Course>>> PodcastDashboardState::getSubjectList()
{
    co_return co_await PodcastApi::podcastList();
}
