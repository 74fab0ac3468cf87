#pragma once
#include "ParentRecords.h"
#include "Service/ApiResult.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The parent's endpoints: the children's subscriptions and exam logs, the grade list and
// the purchase of a membership for a further child.
//
// Each call is refused (ApiResult::refused) with the text of the server's refusal, and
// fails with SchoolTexts::unreachable() or SchoolTexts::malformed() when there is no answer to read at all
// (no 200, nothing cached, the server unreachable, or an answer that is not an envelope), since the screens
// treat the two differently.
namespace ParentApi {

// GET "/parent/subscriptions": the records as cards, in the order received; nullopt when
// the answer has no data. Refusal: the text form of its `data`.
QCoro::Task<ApiResult<std::optional<QList<Subscription>>>> subscriptions();

// GET "/parent/exams/" + the child's id, percent-encoded as one path segment: the rows of
// the log, none when the answer has no data. Refusal: the text form of its `data`.
QCoro::Task<ApiResult<QList<ChildExam>>> childExams(QString studentId);

// The endpoint of a child's exam log; nullopt for an id that is no path segment (PathSegment).
std::optional<QString> childExamsEndpoint(const QString &studentId);

// GET "/get-grade" as a guest: the grades in the order received. Refusal: the text form
// of its `message`.
QCoro::Task<ApiResult<QList<Grade>>> grades();

// POST "/parent/purchase-membership" with the enrolment's fields, in order. Refusal: the
// text form of its `message`. An answer lost after the request went out is an unknown
// outcome (outcomeUnknown()).
QCoro::Task<ApiResult<PurchaseOutcome>> purchaseMembership(Enrolment enrolment);

// The subscription records as the school holds them now (read live, no cache).
QCoro::Task<ApiResult<QList<QVariantMap>>> subscriptionRecordsNow();

// The first of `records` made for the enrolment's child (first and last name as typed,
// blanks around them and letter case aside), as an outcome: its `total_amount`.
std::optional<PurchaseOutcome> enrolmentAmong(const QList<QVariantMap> &records, const Enrolment &enrolment);

} // namespace ParentApi
