#pragma once
#include "Service/ApiResult.h"

#include <QCoroTask>
#include <QString>
#include <QVariant>

// The tutorials of a subject, and how their records are read.
namespace TutorialApi {

// The answer of "/student/tutorials/<id>": the records (maps only, in order), or a
// refusal whose text goes to the error notice.
struct TutorialList {
    QVariantList records;
    bool refused = false;
    QString refusal;
};

// GET "/student/tutorials/" + subject id. Fails with a description when there is no
// answer at all or the answer is not an envelope.
QCoro::Task<ApiResult<TutorialList>> tutorials(qint64 subjectId);

// True only for the JSON number 1 ("1" as text means no exam).
bool hasExam(const QVariantMap &record);
// The text form of a key ("null" when absent or null).
QString text(const QVariantMap &record, const QString &key);
// The record's id as text, or an empty string when the record has none.
QString idText(const QVariantMap &record);
// The current-card rule: the record is current when it has an id whose text equals
// `currentId` (none when empty).
bool isCurrent(const QVariantMap &record, const QString &currentId);

} // namespace TutorialApi
