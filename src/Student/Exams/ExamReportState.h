#pragma once
#include "Library/Fetch.h"
#include "Student/Exams/ExamHistoryRecord.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QVariant>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// The performance report: one average per subject, as a pie of each subject's share that
// grows in when the screen opens and as a list coloured by band. The pie and the list share
// one selection. The request and the "exam_report_viewed" event happen once per screen
// (open()); animation frames and selections only change the pie's sizes and colours. The
// screen draws the pie from `sections` and picks the colours: a palette colour per
// subject by its position, and one per band.
class ExamReportState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Fetch *scores READ scores CONSTANT)
    Q_PROPERTY(bool growIn READ growIn WRITE setGrowIn NOTIFY growInChanged)
    Q_PROPERTY(double animationValue READ animationValue NOTIFY geometryChanged)
    Q_PROPERTY(int touchedIndex READ touchedIndex WRITE setTouchedIndex NOTIFY touchedIndexChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY contentChanged)
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)
    Q_PROPERTY(bool hasPie READ hasPie NOTIFY contentChanged)
    Q_PROPERTY(double radius READ radius NOTIFY geometryChanged)
    Q_PROPERTY(double selectedRadius READ selectedRadius NOTIFY geometryChanged)
    Q_PROPERTY(double holeRadius READ holeRadius NOTIFY geometryChanged)
    Q_PROPERTY(double badgeX READ badgeX NOTIFY geometryChanged)
    Q_PROPERTY(double badgeY READ badgeY NOTIFY geometryChanged)
    Q_PROPERTY(QString badgeName READ badgeName NOTIFY touchedIndexChanged)
    Q_PROPERTY(QString badgeAverage READ badgeAverage NOTIFY touchedIndexChanged)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY contentChanged)
public:
    static constexpr int growInMs = 1200;
    static constexpr int selectionMs = 400;
    static constexpr double sectionRadius = 80.0;
    static constexpr double selectedSectionRadius = 90.0;
    static constexpr double centreRadius = 40.0;
    // The first section starts on the left; angles run clockwise from the right.
    static constexpr double startDegrees = 180.0;

    // How an average stands: 8 and above, 6 and above, below 6.
    enum Band { Good, Fair, Low };
    Q_ENUM(Band)

    explicit ExamReportState(QObject *parent = nullptr);
    ~ExamReportState() override;

    Fetch *scores() const { return m_scores; }
    // Whether open() animates the pie in (the default) or shows it at full size at once.
    bool growIn() const { return m_growIn; }
    void setGrowIn(bool growIn);
    double animationValue() const { return m_animationValue; }
    int touchedIndex() const { return m_touchedIndex; }
    void setTouchedIndex(int index);

    // One map per subject: "name", "average" ("6.0"), "band" (Band), "fill" (the bar, 0
    // to 1).
    QVariantList rows() const { return m_rows; }
    bool empty() const;
    // False when the averages sum to 0 or less: the pie shows "No data to show".
    bool hasPie() const { return m_sum > 0.0; }
    double radius() const { return m_animationValue * sectionRadius; }
    double selectedRadius() const;
    double holeRadius() const { return m_animationValue * centreRadius; }
    // Where the selected section's badge sits, from the pie's centre.
    QPointF badgeOffset() const;
    double badgeX() const { return badgeOffset().x(); }
    double badgeY() const { return badgeOffset().y(); }
    // The selected subject's badge: "name", "average" ("(6.0)"); empty when none.
    QVariantMap badge() const;
    QString badgeName() const { return badge().value(QStringLiteral("name")).toString(); }
    QString badgeAverage() const { return badge().value(QStringLiteral("average")).toString(); }

    // Logs the visit, starts the grow-in and sends the request; only the first call counts.
    Q_INVOKABLE void open();
    // A list row's tap: selects its subject, or clears the selection when it was selected.
    Q_INVOKABLE void tapRow(int index);
    // The pointer hovers, presses or drags at this offset from the pie's centre.
    Q_INVOKABLE void pointAt(double dx, double dy);
    // The pointer left the pie, or a press or drag ended.
    Q_INVOKABLE void releasePointer();
    // The pie's sections in the subjects' order, each with "label" (its share, "75.0%")
    // and "value" (its average, negative ones as 0); none when there is no pie.
    QVariantList sections() const;

    // The section under a point at this offset from the centre, -1 for none.
    int sectionAt(double dx, double dy) const;

    static int band(double average);
    // average / 10 kept within 0 to 1.
    static double barFill(double average);
    // A section's title: its share of the total with one decimal, and "%".
    static QString shareText(double value, double total);
    // What a subject adds to the pie: negative averages count as 0.
    static double pieValue(double average) { return average > 0.0 ? average : 0.0; }

signals:
    void growInChanged();
    void geometryChanged();
    void touchedIndexChanged();
    void contentChanged();
    void emptyChanged();

private:
    void takeAnswer();
    void loadScores();

    Fetch *m_scores;
    bool m_growIn = true;
    bool m_opened = false;
    double m_animationValue = 0.0;
    double m_selectionProgress = 1.0;
    int m_touchedIndex = -1;
    QList<SubjectAverage> m_subjects;
    QVariantList m_rows;
    // The averages summed as sent, and the pie's total (negative averages as 0).
    double m_sum = 0.0;
    double m_total = 0.0;
    QVariantAnimation m_growAnimation;
    QVariantAnimation m_selectionAnimation;
};
