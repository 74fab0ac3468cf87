#pragma once
#include "ExamRecords.h"
#include "Service/ApiResult.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariantMap>

// Generating an exam and handing in its answers. Both calls fail with the text the screen
// shows: the server's `message` (its text form) on a refusal, a fixed text when there was
// no answer to read (no connection, a status other than 200, not an envelope). Neither
// throws.
namespace ExamApi {

// POST "/student/exam/create" with the text forms of the tutorial's `id`, `subject_id`
// and `grade_id` and the exam type, in that order.
QCoro::Task<ApiResult<ExamRecord>> create(QVariantMap tutorial, QString examType);

// POST "/student/exam/finish" with `answers`, the answer records as compact JSON text.
// An answer lost after the request went out is an unknown outcome (outcomeUnknown()).
QCoro::Task<ApiResult<ExamResult>> finish(QString answers);

// The exam history records of a tutorial as the school holds them now (read live).
QCoro::Task<ApiResult<QList<QVariantMap>>> historyNow(QString tutorialId);

// The result an exam history record tells of, as far as it goes: its own fields, with
// `exam_status` taken from its `status` and `number_of_questions` set to `questionCount`
// where the record has none.
ExamResult resultFromHistory(QVariantMap record, int questionCount);

} // namespace ExamApi
