/*
 * Turns one subject record of the subject list into a Course, checking each field's type. A
 * missing or null value gets a default, while a value of the wrong type throws std::runtime_error
 * so that the whole list fails. The completion percentage is worked out in double from 64-bit
 * counts and clamped into int.
 */
#include "Course.h"

#include "Library/JsonText.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

// A count or id: 0 when missing or null; any other non-integer fails the whole list.
qint64 integerField(const QVariantMap &record, const QString &key)
{
    const QVariant value = record.value(key);
    // A missing key and an explicit null both give 0.
    if (!value.isValid() || value.isNull())
        return 0;
    if (!JsonText::isInteger(value))
        throw std::runtime_error(
            QStringLiteral("\"%1\" is not an integer: %2").arg(key, JsonText::of(value)).toStdString());
    return value.toLongLong();
}

QString nameField(const QVariantMap &record)
{
    const QVariant value = record.value(QStringLiteral("name"));
    // A missing or null name gets the translated placeholder; a number as a name throws rather
    // than being shown.
    if (!value.isValid() || value.isNull())
        return QCoreApplication::translate("Course", "Unknown Course");
    if (value.typeId() != QMetaType::QString)
        throw std::runtime_error(
            QStringLiteral("\"name\" is not text: %1").arg(JsonText::of(value)).toStdString());
    return value.toString();
}

} // namespace

int Course::progressOf(qint64 exams, qint64 tutorials)
{
    // No tutorials gives 0 rather than a division by zero.
    if (tutorials == 0)
        return 0;
    // In floating point, so that no count from the server overflows, then clamped to int.
    const double percent = std::trunc(double(exams) * 100.0 / double(tutorials));
    // 1 exam over 3 tutorials gives 33.33, truncated to 33; a count large enough to exceed int is
    // clamped to its maximum.
    return int(std::clamp(
        percent, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

Course Course::fromSubjectRecord(const QVariant &record)
{
    // Anything other than an object, such as an array or null, throws.
    if (record.typeId() != QMetaType::QVariantMap)
        throw std::runtime_error(
            QStringLiteral("a subject is not an object: %1").arg(JsonText::of(record)).toStdString());
    const QVariantMap map = record.toMap();
    const qint64 id = integerField(map, QStringLiteral("id"));
    const QString name = nameField(map);
    const qint64 tutorials = integerField(map, QStringLiteral("tutorial_count"));
    const qint64 exams = integerField(map, QStringLiteral("exam_count"));
    // Not capped: 15 exams over 10 tutorials are 150 %.
    const int progress = progressOf(exams, tutorials);
    // The subtitle shows the raw counts, such as "Tutorial 10 | Exam 15".
    const QString subtitle
        = QCoreApplication::translate("Course", "Tutorial %1 | Exam %2").arg(tutorials).arg(exams);
    return Course(name, subtitle, progress, id);
}
