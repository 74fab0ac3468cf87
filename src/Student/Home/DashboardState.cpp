/*
 * Backs the subject dashboard: the constructor registers loadSubjects with the Fetch's
 * reloadWhenBack and arms a single-shot banner timer. startAnimation starts that timer. When it
 * fires, the banner becomes fully opaque and loadSubjects runs getSubjectList into the Fetch, with
 * variantList turning the courses into QVariants for QML.
 */
#include "DashboardState.h"

#include "Library/RestClient.h"
#include "Student/Home/StudentApi.h"

namespace {

// Keeps the courses in their order, each wrapped as a QVariant, so the Fetch's value is a plain
// QVariantList.
QVariantList variantList(const QList<Course> &courses)
{
    QVariantList list;
    list.reserve(courses.size());
    for (const Course &course : courses)
        list << QVariant::fromValue(course);
    return list;
}

} // namespace

DashboardState::DashboardState(QObject *parent) : QObject(parent), m_subjects(new Fetch(this))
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

void DashboardState::startAnimation()
{
    m_bannerTimer.start();
}

void DashboardState::loadSubjects()
{
    m_subjects->run(getSubjectList(), variantList);
}

QCoro::Task<QList<Course>> DashboardState::getSubjectList()
{
    ApiResult<QList<Course>> result = co_await StudentApi::subjectList();
    if (!result.ok()) {
        RestClient::error(result.error());
        co_return {};
    }
    co_return result.takeValue();
}
