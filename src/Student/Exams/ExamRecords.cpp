/*
 * Reads the question list from a generated exam's fields and builds the answer record for one
 * chosen option, copying the exam's and the question's values as decoded. questions() rebuilds its
 * list on every call, so questionCount does that work too.
 */
#include "ExamRecords.h"

QList<QVariantMap> ExamRecord::questions() const
{
    const QVariant list = m_fields.value(QStringLiteral("questions"));
    QList<QVariantMap> records;
    // A missing or non-list questions value gives no questions.
    if (list.typeId() != QMetaType::QVariantList)
        return records;
    for (const QVariant &item : list.toList())
        records << (item.typeId() == QMetaType::QVariantMap ? item.toMap() : QVariantMap());
    return records;
}

OrderedJson::Object ExamRecord::answerFor(const QVariantMap &question, int choice) const
{
    // Choice 3 gives "option3", which is sent as the answerKey and also used to look up the
    // question's answerValue.
    const QString key = QStringLiteral("option") + QString::number(choice);
    return OrderedJson::Object {
        { QStringLiteral("exam_id"), m_fields.value(QStringLiteral("exam_id")) },
        { QStringLiteral("tutorial_id"), m_fields.value(QStringLiteral("tutorial_id")) },
        { QStringLiteral("student_id"), m_fields.value(QStringLiteral("student_id")) },
        { QStringLiteral("question_id"), question.value(QStringLiteral("id")) },
        { QStringLiteral("answerKey"), key },
        { QStringLiteral("answerValue"), question.value(key) },
        { QStringLiteral("answer"), question.value(QStringLiteral("answer")) },
    };
}
