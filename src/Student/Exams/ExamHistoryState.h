#pragma once
#include "Library/Fetch.h"
#include "Student/Exams/ExamHistoryRecord.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the statistics panel and the charts of the exam history show, all recomputed from
// the records of each answer.
struct ExamStatistics {
    int passCount = 0;
    int failCount = 0;
    // Sum of the scores over the number of all records, those without a score included.
    double averageScore = 0.0;
    // The highest score, never below 0.
    double highestScore = 0.0;
    // The records in the order received, for the line chart.
    QList<ExamHistoryRecord> examData;
};

// The student's past exams: all of them (empty `tutorialId`) or those of one tutorial,
// with the statistics panel, the chart or list view and the detail sheet of one exam.
// `exams` is the latest request; every change of `showChart` and every retry sends it
// again, and the content is rebuilt from the newest answer only.
class ExamHistoryState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant tutorialId READ tutorialId WRITE setTutorialId NOTIFY tutorialIdChanged)
    Q_PROPERTY(bool showChart READ showChart WRITE setShowChart NOTIFY showChartChanged)
    Q_PROPERTY(Fetch *exams READ exams CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)
    Q_PROPERTY(int passCount READ passCount NOTIFY contentChanged)
    Q_PROPERTY(int failCount READ failCount NOTIFY contentChanged)
    Q_PROPERTY(double averageScore READ averageScore NOTIFY contentChanged)
    Q_PROPERTY(double highestScore READ highestScore NOTIFY contentChanged)
    Q_PROPERTY(QString averageText READ averageText NOTIFY contentChanged)
    Q_PROPERTY(QString highestText READ highestText NOTIFY contentChanged)
    Q_PROPERTY(bool hasLineData READ hasLineData NOTIFY contentChanged)
    Q_PROPERTY(bool hasPieData READ hasPieData NOTIFY contentChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY contentChanged)
    Q_PROPERTY(QVariantMap lineChart READ lineChart NOTIFY contentChanged)
    Q_PROPERTY(QVariantList verdictSections READ verdictSections NOTIFY contentChanged)
    Q_PROPERTY(QString viewLabel READ viewLabel NOTIFY showChartChanged)
public:
    explicit ExamHistoryState(QObject *parent = nullptr);

    QVariant tutorialId() const { return m_tutorialId; }
    void setTutorialId(const QVariant &tutorialId);
    // The id's text form: the empty text asks for all exams.
    QString tutorialIdText() const;

    bool showChart() const { return m_showChart; }
    // A change shows the other view and sends the request again.
    void setShowChart(bool showChart);
    QString viewLabel() const;

    Fetch *exams() const { return m_exams; }
    // Finished with no record.
    bool empty() const;

    const ExamStatistics &statistics() const { return m_statistics; }
    int passCount() const { return m_statistics.passCount; }
    int failCount() const { return m_statistics.failCount; }
    double averageScore() const { return m_statistics.averageScore; }
    double highestScore() const { return m_statistics.highestScore; }
    QString averageText() const { return QString::number(m_statistics.averageScore, 'f', 1); }
    QString highestText() const { return QString::number(m_statistics.highestScore, 'f', 1); }
    bool hasLineData() const { return !m_statistics.examData.isEmpty(); }
    bool hasPieData() const { return m_statistics.passCount > 0 || m_statistics.failCount > 0; }
    // One map per record for the list and its detail sheet (see rowOf).
    QVariantList rows() const { return m_rows; }

    // Sends the request for the current id ("Try Again" and the first drawing).
    Q_INVOKABLE void getExamList();

    // What the line chart draws (the screen fills its series from it): "points", one
    // (position, score) per record for the dots; "curve", the smoothed line through them for
    // the line and the area's upper edge; "low" and "high", the score axis's range (the
    // area's lower edge runs along "low"); "left" and "right", the bottom axis's range;
    // "labels", "Exam 1" ... "Exam N" at the positions 0 ... N-1. Empty with no record.
    QVariantMap lineChart() const;
    // The pie of passed against failed exams: "C" then "NYC", each a map with "label"
    // ("C\n2"), "count" and "passed".
    QVariantList verdictSections() const;

    static ExamStatistics processExamData(const QList<ExamHistoryRecord> &records);
    // One point per record: (position, score), 0 for a record without a score.
    static QList<QPointF> linePoints(const ExamStatistics &statistics);
    // A curve through the points, for drawing.
    static QList<QPointF> smoothed(const QList<QPointF> &points);
    // "Exam 1" ... "Exam N" for the positions 0 ... N-1; empty for a position beyond them.
    static QString exam(double position, int count);

    static QString statusImage(const ExamHistoryRecord &record);
    // "Mar 05, 2024"; the raw text when it is no date; "Unknown date" when absent.
    static QString shortDate(const QVariant &createdAt);
    // "March 05, 2024 - 02:30 PM"; the raw text when it is no date; "Not available" when absent.
    static QString longDate(const QVariant &createdAt);
    // The list card and the detail sheet of one record: "date", "subject", "status",
    // "passed" (the status is "Pass": the screen colours it green, anything else red),
    // "statusImage", "score" (the score line) and "details" (the sheet's rows, maps with
    // "label", "value" and "emphasis", the status row drawn in the status's colour).
    static QVariantMap rowOf(const ExamHistoryRecord &record);

signals:
    void tutorialIdChanged();
    void showChartChanged();
    void contentChanged();
    void emptyChanged();

private:
    void takeAnswer();

    QVariant m_tutorialId = QString();
    bool m_showChart = true;
    Fetch *m_exams;
    ExamStatistics m_statistics;
    QVariantList m_rows;
};
