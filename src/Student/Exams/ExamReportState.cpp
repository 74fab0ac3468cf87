/*
 * Backs the exam report screen. open() acts only once: it sends an analytics event, starts or
 * skips the pie's grow-in animation and loads the per-subject averages through a Fetch. takeAnswer
 * caches the subjects, their sum, the pie total and the row maps. The touched index, set by row
 * taps or pointer positions, runs a selection animation that enlarges one section and places its
 * badge. Each animation frame writes a member and emits geometryChanged, so the screen redraws
 * from selectedRadius, badgeOffset and sections.
 */
#include "ExamReportState.h"

#include "Library/RefusalNotice.h"
#include "Service/Analytics.h"
#include "Student/Exams/ExamHistoryApi.h"

#include <QEasingCurve>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

QVariant answerValue(const QList<SubjectAverage> &subjects)
{
    return QVariant::fromValue(subjects);
}

QString oneDecimal(double value)
{
    return QString::number(value, 'f', 1);
}

} // namespace

ExamReportState::ExamReportState(QObject *parent) : QObject(parent), m_scores(new Fetch(this))
{
    connect(m_scores, &Fetch::changed, this, &ExamReportState::takeAnswer);
    m_scores->reloadWhenBack([this] { loadScores(); });

    // Runs 0 to 1; m_animationValue scales the selected radius, so the pie grows from nothing.
    m_growAnimation.setStartValue(0.0);
    m_growAnimation.setEndValue(1.0);
    m_growAnimation.setDuration(growInMs);
    m_growAnimation.setEasingCurve(QEasingCurve::OutQuart);
    connect(&m_growAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_animationValue = value.toDouble();
        emit geometryChanged();
    });

    // Runs 0 to 1 linearly; m_selectionProgress moves the touched section from the normal radius
    // to the selected one.
    m_selectionAnimation.setStartValue(0.0);
    m_selectionAnimation.setEndValue(1.0);
    m_selectionAnimation.setDuration(selectionMs);
    m_selectionAnimation.setEasingCurve(QEasingCurve::Linear);
    connect(&m_selectionAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_selectionProgress = value.toDouble();
        emit geometryChanged();
    });
}

// The animations stop before the members they write are gone.
ExamReportState::~ExamReportState()
{
    // Stops the animations first so that no last frame writes to members of an object being
    // destroyed.
    m_growAnimation.stop();
    m_selectionAnimation.stop();
}

void ExamReportState::setGrowIn(bool growIn)
{
    if (m_growIn == growIn)
        return;
    m_growIn = growIn;
    emit growInChanged();
}

void ExamReportState::open()
{
    // Later calls do nothing, so the event is sent, the animation run and the load started only
    // once.
    if (m_opened)
        return;
    m_opened = true;
    Analytics::send(QStringLiteral("exam_report_viewed"));
    if (m_growIn) {
        m_growAnimation.start();
    } else {
        // Without the grow-in, the pie is set straight to full size and one geometryChanged
        // redraws it.
        m_animationValue = 1.0;
        emit geometryChanged();
    }
    loadScores();
}

void ExamReportState::loadScores()
{
    m_scores->run(noticingRefusal(ExamHistoryApi::averageScores()), answerValue);
}

bool ExamReportState::empty() const
{
    return m_scores->status() == Fetch::Finished && m_subjects.isEmpty();
}

void ExamReportState::takeAnswer()
{
    if (m_scores->status() == Fetch::Finished) {
        m_subjects = m_scores->value().value<QList<SubjectAverage>>();
        // Reset before summing, so a reload never adds to the previous totals.
        m_sum = 0.0;
        m_total = 0.0;
        m_rows.clear();
        for (qsizetype i = 0; i < m_subjects.size(); ++i) {
            const SubjectAverage &subject = m_subjects.at(i);
            m_sum += subject.average;
            m_total += pieValue(subject.average);
            m_rows << QVariantMap { { QStringLiteral("name"), subject.subjectName },
                { QStringLiteral("average"), oneDecimal(subject.average) },
                { QStringLiteral("band"), band(subject.average) },
                { QStringLiteral("fill"), barFill(subject.average) } };
        }
        // A shorter new list could leave the touched index past its end, so the selection is
        // dropped.
        if (m_touchedIndex >= m_subjects.size())
            setTouchedIndex(-1);
        emit contentChanged();
    }
    emit emptyChanged();
}

void ExamReportState::setTouchedIndex(int index)
{
    // Any out-of-range index, such as one from a stale row, is treated as no selection.
    if (index < -1 || index >= m_subjects.size())
        index = -1;
    if (m_touchedIndex == index)
        return;
    m_touchedIndex = index;
    // Only a new selection restarts the animation from 0; clearing it drops the enlargement at
    // once.
    if (index >= 0) {
        m_selectionProgress = 0.0;
        m_selectionAnimation.stop();
        m_selectionAnimation.start();
    }
    emit touchedIndexChanged();
    emit geometryChanged();
}

void ExamReportState::tapRow(int index)
{
    // Tapping the row that is already touched clears the selection; any other row selects itself.
    setTouchedIndex(m_touchedIndex == index ? -1 : index);
}

void ExamReportState::pointAt(double dx, double dy)
{
    setTouchedIndex(sectionAt(dx, dy));
}

void ExamReportState::releasePointer()
{
    setTouchedIndex(-1);
}

double ExamReportState::selectedRadius() const
{
    // With the grow-in done (1) and the selection halfway (0.5), the radius lies midway between
    // sectionRadius and selectedSectionRadius.
    return m_animationValue * (sectionRadius + (selectedSectionRadius - sectionRadius) * m_selectionProgress);
}

int ExamReportState::sectionAt(double dx, double dy) const
{
    if (!hasPie())
        return -1;
    const double distance = std::hypot(dx, dy);
    // Points inside the hole belong to no section.
    if (distance < holeRadius())
        return -1;
    // Screen y grows downwards, so atan2 measures clockwise from the right.
    const double degrees = qRadiansToDegrees(std::atan2(dy, dx));
    // Adding 720 lifts a negative difference above zero before fmod, giving an angle from
    // startDegrees between 0 and 360.
    const double fromStart = std::fmod(degrees - startDegrees + 720.0, 360.0);
    double end = 0.0;
    for (qsizetype i = 0; i < m_subjects.size(); ++i) {
        // Sections are walked in order with a running end angle, and the first whose end passes
        // the angle is hit.
        end += pieValue(m_subjects.at(i).average) / m_total * 360.0;
        if (fromStart < end) {
            // The touched section reaches out to its enlarged radius, so a pointer at its outer
            // rim keeps it selected.
            const double reach = i == m_touchedIndex ? selectedRadius() : radius();
            return distance <= reach ? int(i) : -1;
        }
    }
    return -1;
}

QPointF ExamReportState::badgeOffset() const
{
    if (m_touchedIndex < 0 || !hasPie())
        return {};
    double start = 0.0;
    // Adds the spans of the sections before the touched one to find where it starts.
    for (int i = 0; i < m_touchedIndex; ++i)
        start += pieValue(m_subjects.at(i).average) / m_total * 360.0;
    const double span = pieValue(m_subjects.at(m_touchedIndex).average) / m_total * 360.0;
    const double middle = qDegreesToRadians(startDegrees + start + span / 2.0);
    // The badge sits 10% beyond the touched section's edge, at the middle of its arc.
    const double reach = selectedRadius() * 1.1;
    return { std::cos(middle) * reach, std::sin(middle) * reach };
}

QVariantMap ExamReportState::badge() const
{
    if (m_touchedIndex < 0)
        return {};
    const SubjectAverage &subject = m_subjects.at(m_touchedIndex);
    return { { QStringLiteral("name"), subject.subjectName },
        { QStringLiteral("average"), u'(' + oneDecimal(subject.average) + u')' } };
}

QVariantList ExamReportState::sections() const
{
    QVariantList sections;
    if (!hasPie())
        return sections;
    for (const SubjectAverage &subject : std::as_const(m_subjects)) {
        const double value = pieValue(subject.average);
        sections << QVariantMap { { QStringLiteral("label"), shareText(value, m_total) },
            { QStringLiteral("value"), value } };
    }
    return sections;
}

int ExamReportState::band(double average)
{
    // 8.5 is Good, 6.0 is Fair, 5.9 is Low.
    if (average >= 8.0)
        return Good;
    if (average >= 6.0)
        return Fair;
    return Low;
}

double ExamReportState::barFill(double average)
{
    // An average of 7.5 fills 0.75 of the bar; 12 is capped at 1 and a negative average at 0.
    return std::clamp(average / 10.0, 0.0, 1.0);
}

QString ExamReportState::shareText(double value, double total)
{
    // A value of 3 out of a total of 12 reads "25.0%".
    return oneDecimal(value / total * 100.0) + u'%';
}
