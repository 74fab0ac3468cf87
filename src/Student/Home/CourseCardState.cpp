#include "CourseCardState.h"

void CourseCardState::setCourse(const Course &course)
{
    if (m_course == course)
        return;
    m_course = course;
    emit courseChanged();
}

QString CourseCardState::initial() const
{
    const QString title = m_course.title();
    if (title.isEmpty())
        return {};
    // A character outside the basic plane is two UTF-16 units; keep it whole.
    return title.left(title.at(0).isHighSurrogate() ? 2 : 1);
}

QString CourseCardState::completion() const
{
    return tr("%1% Complete").arg(m_course.progress());
}
