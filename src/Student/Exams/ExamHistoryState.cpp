/*
 * Backs the exam history screen. A Fetch sends the exam-list request for the current tutorial id,
 * and every change of that Fetch runs takeAnswer. On a finished answer, takeAnswer recomputes the
 * statistics and the row maps from the records and emits contentChanged. lineChart and
 * verdictSections are rebuilt from those cached statistics on each read. Both setShowChart and the
 * callback given to reloadWhenBack call getExamList, and the static helpers turn records into
 * points, a smoothed curve, labels, dates and row maps.
 */
#include "ExamHistoryState.h"

#include "Library/DateText.h"
#include "Library/JsonText.h"
#include "Library/RefusalNotice.h"
#include "Student/Exams/ExamHistoryApi.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// One row of the detail sheet; only the status row passes emphasis as true.
QVariantMap detail(const QString &label, const QString &value, bool emphasis = false)
{
    return { { QStringLiteral("label"), label }, { QStringLiteral("value"), value },
        { QStringLiteral("emphasis"), emphasis } };
}

QVariantList pointList(const QList<QPointF> &points)
{
    QVariantList list;
    list.reserve(points.size());
    for (const QPointF &point : points)
        list << point;
    return list;
}

// Only an absent value takes the fallback; a present empty text stays empty.
QString textOr(const QVariant &value, const QString &fallback)
{
    return value.isValid() ? JsonText::of(value) : fallback;
}

// Wraps the records so the Fetch can hold them as a QVariant; takeAnswer unwraps them with
// value<QList<ExamHistoryRecord>>().
QVariant answerValue(const QList<ExamHistoryRecord> &records)
{
    return QVariant::fromValue(records);
}

} // namespace

// The Fetch is parented to this object, so it lives exactly as long as the state.
ExamHistoryState::ExamHistoryState(QObject *parent) : QObject(parent), m_exams(new Fetch(this))
{
    connect(m_exams, &Fetch::changed, this, &ExamHistoryState::takeAnswer);
    // The callback asks again with the id current at that moment, not the id of the first request.
    m_exams->reloadWhenBack([this] { getExamList(); });
}

void ExamHistoryState::setTutorialId(const QVariant &tutorialId)
{
    // Setting the same id does nothing; a new id does not fetch by itself, and the next
    // getExamList picks it up.
    if (m_tutorialId == tutorialId)
        return;
    m_tutorialId = tutorialId;
    emit tutorialIdChanged();
}

QString ExamHistoryState::tutorialIdText() const
{
    return JsonText::of(m_tutorialId);
}

void ExamHistoryState::setShowChart(bool showChart)
{
    if (m_showChart == showChart)
        return;
    m_showChart = showChart;
    emit showChartChanged();
    // The screen is drawn anew with the other view, and that drawing asks again.
    getExamList();
}

QString ExamHistoryState::viewLabel() const
{
    return m_showChart ? tr("Chart View") : tr("List View");
}

bool ExamHistoryState::empty() const
{
    // False while loading or after a failure, so the empty notice shows only for a finished answer
    // with no record.
    return m_exams->status() == Fetch::Finished && m_statistics.examData.isEmpty();
}

void ExamHistoryState::getExamList()
{
    m_exams->run(noticingRefusal(ExamHistoryApi::examList(tutorialIdText())), answerValue);
}

void ExamHistoryState::takeAnswer()
{
    // Content is replaced only on a finished answer, so a running or failed request keeps the last
    // rows. emptyChanged fires on every status change, because empty depends on the status as
    // well.
    if (m_exams->status() == Fetch::Finished) {
        m_statistics = processExamData(m_exams->value().value<QList<ExamHistoryRecord>>());
        m_rows.clear();
        for (const ExamHistoryRecord &record : std::as_const(m_statistics.examData))
            m_rows << rowOf(record);
        emit contentChanged();
    }
    emit emptyChanged();
}

// Scores 8, absent and 5 give sum 13 over 3 records, so the average is 4.33 and the highest is 8.
// A record is counted as passed or failed whether or not it has a score.
ExamStatistics ExamHistoryState::processExamData(const QList<ExamHistoryRecord> &records)
{
    ExamStatistics statistics;
    double sum = 0.0;
    for (const ExamHistoryRecord &record : records) {
        statistics.examData << record;
        if (record.passed())
            ++statistics.passCount;
        else if (record.failed())
            ++statistics.failCount;
        // A record without a score adds nothing but still counts in the divisor.
        const std::optional<double> score = record.score();
        if (!score)
            continue;
        // highestScore starts at 0, so all-negative scores leave it at 0.
        statistics.highestScore = std::max(statistics.highestScore, *score);
        sum += *score;
    }
    // An empty list keeps the average at 0 instead of dividing by zero.
    if (!records.isEmpty())
        statistics.averageScore = sum / records.size();
    return statistics;
}

QList<QPointF> ExamHistoryState::linePoints(const ExamStatistics &statistics)
{
    QList<QPointF> points;
    for (qsizetype i = 0; i < statistics.examData.size(); ++i)
        points << QPointF(double(i), statistics.examData.at(i).score().value_or(0.0));
    return points;
}

QList<QPointF> ExamHistoryState::smoothed(const QList<QPointF> &points)
{
    // With one or two points a straight line already fits, so they are returned unchanged.
    if (points.size() < 3)
        return points;
    // Cubic pieces whose tangents follow the neighbouring points, gently (0.35).
    constexpr double smoothness = 0.35;
    constexpr int steps = 16;
    // At either end the index clamps to the point itself. For (0,4), (1,8), (2,6), tangent(1) =
    // ((2,6) - (0,4)) * 0.175 = (0.35, 0.35).
    auto tangent = [&points](qsizetype i) {
        const QPointF before = points.at(std::max<qsizetype>(i - 1, 0));
        const QPointF after = points.at(std::min<qsizetype>(i + 1, points.size() - 1));
        return (after - before) * (smoothness / 2.0);
    };
    // Each segment adds points for t = 1/16 ... 1, ending on the next point, so n points give 1 +
    // 16(n - 1) curve points.
    QList<QPointF> curve { points.first() };
    for (qsizetype i = 0; i + 1 < points.size(); ++i) {
        const QPointF p0 = points.at(i);
        const QPointF p3 = points.at(i + 1);
        const QPointF p1 = p0 + tangent(i);
        const QPointF p2 = p3 - tangent(i + 1);
        for (int step = 1; step <= steps; ++step) {
            const double t = double(step) / steps;
            const double u = 1.0 - t;
            // The cubic Bezier form, with control points p1 and p2 pulled along the neighbours'
            // tangents.
            curve << p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
        }
    }
    return curve;
}

QString ExamHistoryState::exam(double position, int count)
{
    // A position of 2.7 truncates to 2 and reads "Exam 3".
    const double index = std::trunc(position);
    // Written as a negated comparison, this also rejects NaN, since every comparison with NaN is
    // false.
    if (!(index < count) || index < 0)
        return {};
    return tr("Exam %1").arg(qint64(index) + 1);
}

QVariantMap ExamHistoryState::lineChart() const
{
    const QList<QPointF> points = linePoints(m_statistics);
    if (points.isEmpty())
        return {};
    double low = points.first().y();
    double high = low;
    for (const QPointF &point : points) {
        low = std::min(low, point.y());
        high = std::max(high, point.y());
    }
    // A flat series would give a zero-height axis, so all scores at 7 show the range 6 to 8.
    if (low == high) {
        low -= 1.0;
        high += 1.0;
    }
    const double last = double(points.size() - 1);
    QStringList labels;
    for (qsizetype i = 0; i < points.size(); ++i)
        labels << exam(double(i), int(points.size()));
    // A single point gets the bottom axis -1 to 1, so it sits in the middle; otherwise the axis
    // spans 0 to N-1.
    return { { QStringLiteral("points"), pointList(points) },
        { QStringLiteral("curve"), pointList(smoothed(points)) }, { QStringLiteral("low"), low },
        { QStringLiteral("high"), high }, { QStringLiteral("left"), points.size() == 1 ? -1.0 : 0.0 },
        { QStringLiteral("right"), points.size() == 1 ? 1.0 : last }, { QStringLiteral("labels"), labels } };
}

QVariantList ExamHistoryState::verdictSections() const
{
    const auto section = [](const QString &label, int count, bool passed) {
        // The count is shown both in the label, for example "C\n2", and as a number for the pie's
        // size.
        return QVariantMap { { QStringLiteral("label"), label + u'\n' + QString::number(count) },
            { QStringLiteral("count"), count }, { QStringLiteral("passed"), passed } };
    };
    return { section(tr("C"), m_statistics.passCount, true),
        section(tr("NYC"), m_statistics.failCount, false) };
}

QString ExamHistoryState::statusImage(const ExamHistoryRecord &record)
{
    if (record.passed())
        return QStringLiteral("qrc:/assets/Images/like.gif");
    if (record.failed())
        return QStringLiteral("qrc:/assets/Images/mortarboard.gif");
    return QStringLiteral("qrc:/assets/Images/line-chart.gif");
}

QString ExamHistoryState::shortDate(const QVariant &createdAt)
{
    // isNull is checked too, because a record built some other way may still hold a null value.
    if (!createdAt.isValid() || createdAt.isNull())
        return tr("Unknown date");
    const QString text = JsonText::of(createdAt);
    const std::optional<QDateTime> date = DateText::parseIso(text);
    // A text that does not parse as a date is shown as it stands rather than hidden.
    return date ? DateText::format(*date, QStringLiteral("MMM dd, yyyy")) : text;
}

QString ExamHistoryState::longDate(const QVariant &createdAt)
{
    if (!createdAt.isValid() || createdAt.isNull())
        return tr("Not available");
    const QString text = JsonText::of(createdAt);
    const std::optional<QDateTime> date = DateText::parseIso(text);
    // "AP" rather than "a": the sheet writes the capital "PM".
    return date ? DateText::format(*date, QStringLiteral("MMMM dd, yyyy - hh:mm AP")) : text;
}

QVariantMap ExamHistoryState::rowOf(const ExamHistoryRecord &record)
{
    const QString notAvailable = tr("Not available");
    const QString na = tr("N/A");
    const QVariantList details {
        detail(tr("Subject"), textOr(record.subjectName, notAvailable)),
        detail(tr("Tutorial"), textOr(record.title, notAvailable)),
        detail(tr("Exam Date"), longDate(record.createdAt)),
        detail(tr("Status"), textOr(record.status, notAvailable), true),
        detail(tr("Your Score"), textOr(record.examNumber, na)),
        detail(tr("Passing Marks"), textOr(record.passingMarks, na)),
    };
    // "status" is empty when the status is absent, while the sheet's status row shows "Not
    // available" instead.
    return {
        { QStringLiteral("date"), shortDate(record.createdAt) },
        { QStringLiteral("subject"), textOr(record.subjectName, tr("Unknown Subject")) },
        { QStringLiteral("status"), record.statusText() },
        { QStringLiteral("passed"), record.passed() },
        { QStringLiteral("statusImage"), statusImage(record) },
        { QStringLiteral("score"),
            tr("Score: %1 / %2").arg(textOr(record.examNumber, na), textOr(record.passingMarks, na)) },
        { QStringLiteral("details"), details },
    };
}
