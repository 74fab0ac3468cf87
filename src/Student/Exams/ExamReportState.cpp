#include "ExamReportState.h"

#include "Library/RefusalNotice.h"
#include "Service/Analytics.h"
#include "Student/Exams/ExamHistoryApi.h"

#include <QEasingCurve>
#include <QFont>
#include <QPieSeries>
#include <QPieSlice>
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

    m_growAnimation.setStartValue(0.0);
    m_growAnimation.setEndValue(1.0);
    m_growAnimation.setDuration(growInMs);
    m_growAnimation.setEasingCurve(QEasingCurve::OutQuart);
    connect(&m_growAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_animationValue = value.toDouble();
        emit geometryChanged();
    });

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
    if (m_opened)
        return;
    m_opened = true;
    Analytics::send(QStringLiteral("exam_report_viewed"));
    if (m_growIn) {
        m_growAnimation.start();
    } else {
        m_animationValue = 1.0;
        emit geometryChanged();
    }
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
        m_sum = 0.0;
        m_total = 0.0;
        m_rows.clear();
        for (qsizetype i = 0; i < m_subjects.size(); ++i) {
            const SubjectAverage &subject = m_subjects.at(i);
            m_sum += subject.average;
            m_total += pieValue(subject.average);
            m_rows << QVariantMap { { QStringLiteral("name"), subject.subjectName },
                { QStringLiteral("average"), oneDecimal(subject.average) },
                { QStringLiteral("color"), paletteColor(int(i)) },
                { QStringLiteral("bandColor"), bandColor(subject.average) },
                { QStringLiteral("fill"), barFill(subject.average) } };
        }
        if (m_touchedIndex >= m_subjects.size())
            setTouchedIndex(-1);
        fillPie();
        emit contentChanged();
    }
    emit emptyChanged();
}

void ExamReportState::setTouchedIndex(int index)
{
    if (index < -1 || index >= m_subjects.size())
        index = -1;
    if (m_touchedIndex == index)
        return;
    m_touchedIndex = index;
    if (index >= 0) {
        m_selectionProgress = 0.0;
        m_selectionAnimation.stop();
        m_selectionAnimation.start();
    }
    stylePie();
    emit touchedIndexChanged();
    emit geometryChanged();
}

void ExamReportState::tapRow(int index)
{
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
    return m_animationValue * (sectionRadius + (selectedSectionRadius - sectionRadius) * m_selectionProgress);
}

int ExamReportState::sectionAt(double dx, double dy) const
{
    if (!hasPie())
        return -1;
    const double distance = std::hypot(dx, dy);
    if (distance < holeRadius())
        return -1;
    // Screen y grows downwards, so atan2 measures clockwise from the right.
    const double degrees = qRadiansToDegrees(std::atan2(dy, dx));
    const double fromStart = std::fmod(degrees - startDegrees + 720.0, 360.0);
    double end = 0.0;
    for (qsizetype i = 0; i < m_subjects.size(); ++i) {
        end += pieValue(m_subjects.at(i).average) / m_total * 360.0;
        if (fromStart < end) {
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
    for (int i = 0; i < m_touchedIndex; ++i)
        start += pieValue(m_subjects.at(i).average) / m_total * 360.0;
    const double span = pieValue(m_subjects.at(m_touchedIndex).average) / m_total * 360.0;
    const double middle = qDegreesToRadians(startDegrees + start + span / 2.0);
    const double reach = selectedRadius() * 1.1;
    return { std::cos(middle) * reach, std::sin(middle) * reach };
}

QVariantMap ExamReportState::badge() const
{
    if (m_touchedIndex < 0)
        return {};
    const SubjectAverage &subject = m_subjects.at(m_touchedIndex);
    return { { QStringLiteral("name"), subject.subjectName },
        { QStringLiteral("average"), u'(' + oneDecimal(subject.average) + u')' },
        { QStringLiteral("color"), paletteColor(m_touchedIndex) } };
}

void ExamReportState::attachPie(QObject *sections, QObject *selection)
{
    m_sections = qobject_cast<QPieSeries *>(sections);
    m_selection = qobject_cast<QPieSeries *>(selection);
    fillPie();
}

void ExamReportState::fillPie()
{
    for (QPieSeries *series : { m_sections.data(), m_selection.data() }) {
        if (!series)
            continue;
        series->clear();
        // Qt Charts measures from twelve o'clock; the first section starts at nine.
        series->setPieStartAngle(startDegrees + 90.0);
        series->setPieEndAngle(startDegrees + 90.0 + 360.0);
        if (!hasPie())
            continue;
        for (const SubjectAverage &subject : std::as_const(m_subjects)) {
            const double value = pieValue(subject.average);
            auto *slice = new QPieSlice(shareText(value, m_total), value);
            slice->setLabelPosition(QPieSlice::LabelInsideHorizontal);
            slice->setLabelColor(Qt::white);
            series->append(slice);
        }
    }
    stylePie();
}

void ExamReportState::stylePie()
{
    for (QPieSeries *series : { m_sections.data(), m_selection.data() }) {
        if (!series)
            continue;
        const bool top = series == m_selection;
        const QList<QPieSlice *> slices = series->slices();
        for (qsizetype i = 0; i < slices.size(); ++i) {
            QPieSlice *slice = slices.at(i);
            const bool selected = i == m_touchedIndex;
            const bool shown = !top || selected;
            QFont font = slice->labelFont();
            font.setBold(true);
            font.setPixelSize(selected ? 14 : 12);
            slice->setLabelFont(font);
            slice->setLabelVisible(shown);
            slice->setColor(shown ? paletteColor(int(i)) : QColor(Qt::transparent));
            // A thin line in the backdrop's colour keeps the sections apart.
            slice->setBorderColor(shown ? QColor(Qt::white) : QColor(Qt::transparent));
            slice->setBorderWidth(shown ? 1 : 0);
        }
    }
}

QColor ExamReportState::paletteColor(int index)
{
    static const QRgb palette[] = { 0xFF4285F4, 0xFFEA4335, 0xFF34A853, 0xFF673AB7, 0xFFFFA000, 0xFF009688,
        0xFF9E9E9E, 0xFF3949AB, 0xFF00ACC1, 0xFFE91E63 };
    const int count = int(std::size(palette));
    return QColor::fromRgba(palette[((index % count) + count) % count]);
}

QColor ExamReportState::bandColor(double average)
{
    if (average >= 8.0)
        return QColor(QStringLiteral("#4CAF50"));
    if (average >= 6.0)
        return QColor(QStringLiteral("#FFC107"));
    return QColor(QStringLiteral("#F44336"));
}

double ExamReportState::barFill(double average)
{
    return std::clamp(average / 10.0, 0.0, 1.0);
}

QString ExamReportState::shareText(double value, double total)
{
    return oneDecimal(value / total * 100.0) + u'%';
}
