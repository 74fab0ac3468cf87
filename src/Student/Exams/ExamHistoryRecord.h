#pragma once
#include <QString>
#include <QVariant>

#include <optional>

// One past exam of the student as "/student/exam/history" lists it. Each value is kept as
// received (an invalid QVariant when the key is absent or null), since the screens tell an
// absent value apart from any text.
struct ExamHistoryRecord {
    QVariant createdAt; // "created_at": a date-time text
    QVariant status; // "status": "Pass", "Fail" or any other text
    QVariant examNumber; // "exam_number": the score, a number or a numeric text
    QVariant passingMarks; // "passing_marks"
    QVariant subjectName; // "subject_name"
    QVariant title; // "title": the tutorial's title

    static ExamHistoryRecord fromJson(const QVariantMap &record);

    // The score as a real number: nullopt when `exam_number` is absent; its text form read
    // as a number otherwise, 0 when that text is no (finite) number.
    std::optional<double> score() const;
    // The status as text; empty when absent.
    QString statusText() const;
    bool passed() const;
    bool failed() const;
};

// One subject's average as "/student/exam/average-scores" lists it. A record without a
// subject name reads "Unknown Subject"; an average that is not a JSON number reads 0.
struct SubjectAverage {
    QString subjectName;
    double average = 0.0;

    static SubjectAverage fromJson(const QVariantMap &record);
    bool operator==(const SubjectAverage &) const = default;
};
