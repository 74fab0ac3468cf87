#pragma once
#include "Course.h"
#include "Service/ApiResult.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>

// The student's home endpoints: the subject list, the profile and the feedback form.
namespace StudentApi {

// GET "/student/subject-list": the subjects as cards. The error is the notice the
// dashboard prints: no answer, not an envelope, a refusal (its data) or a bad record.
QCoro::Task<ApiResult<QList<Course>>> subjectList();

// GET "/student/my-profile": the first record of `data`. Fails with "Unable to load
// profile" when there is none.
QCoro::Task<ApiResult<QVariantMap>> myProfile();

// POST "/student/feedback" with the text as typed and the record's id in text form.
// Succeeds with the decoded answer when the school said "success". Refused with the
// school's `message` (or a plain text when it gives none); any other answer fails with that
// plain text, a lost answer is an unknown outcome, and no connection fails with
// SchoolTexts::unreachable().
QCoro::Task<ApiResult<QVariant>> sendFeedback(QString feedback, QString tutorialId);

} // namespace StudentApi
