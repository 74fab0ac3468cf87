/*
 * Turns one decoded JSON object of the exam history, or of the average-scores answer, into a
 * record. ExamHistoryRecord::fromJson keeps each value as received, with JSON null read as absent,
 * and its accessors work out the score, the status text and the pass or fail verdict each time
 * they are called. SubjectAverage instead settles its name and average once, while decoding.
 */
#include "ExamHistoryRecord.h"

#include "Library/JsonText.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// The value of `key`, invalid when it is absent or JSON null.
QVariant present(const QVariantMap &record, const QString &key)
{
    // A key that is present but null reads the same as a missing key, so callers only ever test
    // isValid().
    const QVariant value = record.value(key);
    return value.isNull() ? QVariant() : value;
}

bool isNumber(const QVariant &value)
{
    // Both integer kinds and doubles count; a numeric text such as "7.5" does not.
    return JsonText::isInteger(value) || value.typeId() == QMetaType::Double;
}

} // namespace

ExamHistoryRecord ExamHistoryRecord::fromJson(const QVariantMap &record)
{
    ExamHistoryRecord exam;
    exam.createdAt = present(record, QStringLiteral("created_at"));
    exam.status = present(record, QStringLiteral("status"));
    exam.examNumber = present(record, QStringLiteral("exam_number"));
    exam.passingMarks = present(record, QStringLiteral("passing_marks"));
    exam.subjectName = present(record, QStringLiteral("subject_name"));
    exam.title = present(record, QStringLiteral("title"));
    return exam;
}

std::optional<double> ExamHistoryRecord::score() const
{
    // Absent is kept apart from unreadable: an absent score gives nullopt, and the history then
    // adds nothing to its sum.
    if (!examNumber.isValid())
        return std::nullopt;
    bool ok = false;
    // Works on the value's text form, so both 7.5 and " 7.5 " read 7.5, while "abc", "inf" or
    // "nan" read 0.
    const double value = JsonText::of(examNumber).trimmed().toDouble(&ok);
    // "inf" and "nan" read as numbers in Qt; neither is a score.
    return ok && std::isfinite(value) ? value : 0.0;
}

QString ExamHistoryRecord::statusText() const
{
    return status.isValid() ? JsonText::of(status) : QString();
}

bool ExamHistoryRecord::passed() const
{
    // Only a string status counts, compared exactly, so "pass" or a numeric status is neither
    // passed nor failed.
    return status.typeId() == QMetaType::QString && status.toString() == QLatin1String("Pass");
}

bool ExamHistoryRecord::failed() const
{
    return status.typeId() == QMetaType::QString && status.toString() == QLatin1String("Fail");
}

SubjectAverage SubjectAverage::fromJson(const QVariantMap &record)
{
    SubjectAverage subject;
    const QVariant name = present(record, QStringLiteral("subject_name"));
    // An absent or null name falls back to the translated placeholder; an empty string is kept as
    // it is.
    subject.subjectName = name.isValid()
        ? JsonText::of(name)
        : QCoreApplication::translate("ExamHistoryRecord", "Unknown Subject");
    const QVariant average = present(record, QStringLiteral("average_number"));
    // An average of 7.5 reads 7.5, but the text "7.5" or an infinite double reads 0.
    subject.average = isNumber(average) && std::isfinite(average.toDouble()) ? average.toDouble() : 0.0;
    return subject;
}
