#pragma once
#include "ExamHistoryRecord.h"
#include "Service/ApiResult.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The student's past exams and per-subject averages.
namespace ExamHistoryApi {

// "/student/exam/history" for the empty id (all exams), else the id as one
// percent-encoded path segment after "/student/exam/history/"; nullopt for "." and "..".
std::optional<QString> historyEndpoint(const QString &tutorialId);

// GET the exam history, in the server's order. A refusal is refused with the text of its
// data; a missing `data` is an empty list.
// Fails when there is no decoded answer, when the answer is not an envelope, or when
// `data` or one of its records has the wrong shape.
QCoro::Task<ApiResult<QList<ExamHistoryRecord>>> examList(QString tutorialId);

// GET "/student/exam/average-scores", in the server's order. No decoded answer yields an
// empty list without a word; a refusal is refused with the text of its data. Fails when the answer is not an
// envelope or `data` or one of its records has the wrong shape.
QCoro::Task<ApiResult<QList<SubjectAverage>>> averageScores();

} // namespace ExamHistoryApi
