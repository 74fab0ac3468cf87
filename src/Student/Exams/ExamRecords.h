#pragma once
#include "Library/OrderedJson.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// An exam as the school generated it (the `data` of "/student/exam/create"): `exam_id`,
// `tutorial_id`, `student_id` and the `questions`, kept exactly as decoded so that the
// answers echo its values unchanged. It travels to the exam screen as a QML value, which
// (unlike a JavaScript object) keeps 1.0 apart from 1.
class ExamRecord {
    Q_GADGET
    QML_VALUE_TYPE(examRecord)
    Q_PROPERTY(int questionCount READ questionCount CONSTANT)
public:
    ExamRecord() = default;
    explicit ExamRecord(QVariantMap fields) : m_fields(std::move(fields)) { }

    QVariantMap fields() const { return m_fields; }
    // The question records in the order given; none when `questions` is not a list.
    // An element that is not an object counts as a question with no keys.
    QList<QVariantMap> questions() const;
    int questionCount() const { return int(questions().size()); }

    // The record of the answer `choice` (1 to 5) to `question`, members in the order the
    // school reads them; every value copied unchanged (an absent one as null).
    OrderedJson::Object answerFor(const QVariantMap &question, int choice) const;

    bool operator==(const ExamRecord &) const = default;

private:
    QVariantMap m_fields;
};

// The outcome of a finished exam (the `data` of "/student/exam/finish"), as decoded.
class ExamResult {
    Q_GADGET
    QML_VALUE_TYPE(examResult)
public:
    ExamResult() = default;
    explicit ExamResult(QVariantMap fields) : m_fields(std::move(fields)) { }

    QVariantMap fields() const { return m_fields; }
    QVariant value(const QString &key) const { return m_fields.value(key); }

    bool operator==(const ExamResult &) const = default;

private:
    QVariantMap m_fields;
};
