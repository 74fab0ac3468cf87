/*
 * Implements the parent endpoints. Each call creates a RestClient, awaits the raw answer and
 * passes it to readAnswer with an AnswerRule from ruleWith and a reader that turns the envelope's
 * data into records. objectRecords and listData log and drop data of an unexpected shape instead
 * of failing the call. purchaseMembership awaits its answer through outcomeOf.
 * subscriptionRecordsNow and enrolmentAmong let a caller check whether a purchase whose answer was
 * lost took effect.
 */
#include "ParentApi.h"

#include "Library/Console.h"
#include "Library/JsonText.h"
#include "Library/PathSegment.h"
#include "Library/RestClient.h"
#include "Service/SchoolAnswer.h"
#include "Service/SchoolRecords.h"

namespace ParentApi {
namespace {

// The parent's calls word the ends before an envelope alike; refusals differ per call.
template<typename T> AnswerRule<T> ruleWith(std::function<ApiResult<T>(const Envelope &)> refused)
{
    // Positional aggregate: the two shared texts come first and the per-call refusal reader last,
    // so the order must match AnswerRule's members.
    return AnswerRule<T> { SchoolTexts::unreachable(), SchoolTexts::malformed(), std::move(refused) };
}

// The object records of a list; anything else in it is left out with a console line.
QList<QVariantMap> objectRecords(const QVariantList &list, const QString &what)
{
    QList<QVariantMap> records;
    for (const QVariant &value : list) {
        // Only map values are kept, in order. For example, [{"id":1}, 5, "x"] gives one record and
        // two console lines.
        if (value.typeId() == QMetaType::QVariantMap)
            records << value.toMap();
        else
            Console::line(what + QStringLiteral(" record left out, not an object: ") + JsonText::of(value));
    }
    return records;
}

// `data` as a list; a value of another kind counts as no data.
std::optional<QVariantList> listData(const Envelope &envelope, const QString &what)
{
    // Missing or null data gives nullopt without a console line. Data that dataList cannot read as
    // a list is logged and also gives nullopt.
    if (!envelope.data.isValid() || envelope.data.isNull())
        return std::nullopt;
    std::optional<QVariantList> list = envelope.dataList();
    if (!list)
        Console::line(what + QStringLiteral(" answer without a list: ") + JsonText::of(envelope.data));
    return list;
}

} // namespace

QCoro::Task<ApiResult<std::optional<QList<Subscription>>>> subscriptions()
{
    using Result = ApiResult<std::optional<QList<Subscription>>>;
    const RestClient client;
    const QVariant answer = co_await client.authGet(QStringLiteral("/parent/subscriptions"));
    const AnswerRule<std::optional<QList<Subscription>>> rule
        = ruleWith(Refusal::withData<std::optional<QList<Subscription>>>(QStringLiteral("null")));
    co_return readAnswer(answer, rule, [](const Envelope &envelope) {
        const std::optional<QVariantList> list = listData(envelope, QStringLiteral("Subscription"));
        // No list is a success holding nullopt, which the dashboard shows as NoData. An empty list
        // is a success with no cards.
        if (!list)
            return Result::success(std::nullopt);
        QList<Subscription> cards;
        for (const QVariantMap &record : objectRecords(*list, QStringLiteral("Subscription")))
            cards << Subscription::fromRecord(record);
        return Result::success(cards);
    });
}

std::optional<QString> childExamsEndpoint(const QString &studentId)
{
    // An id that PathSegment rejects never reaches the network. childExams then fails with a
    // message that quotes the id.
    const std::optional<QString> segment = PathSegment::of(studentId);
    if (!segment)
        return std::nullopt;
    return QStringLiteral("/parent/exams/") + *segment;
}

QCoro::Task<ApiResult<QList<ChildExam>>> childExams(QString studentId)
{
    using Result = ApiResult<QList<ChildExam>>;
    const RestClient client;
    const std::optional<QString> endpoint = childExamsEndpoint(studentId);
    if (!endpoint)
        co_return Result::failure(QStringLiteral("No exam log for the student id \"%1\"").arg(studentId));
    const QVariant answer = co_await client.authGet(*endpoint);
    const AnswerRule<QList<ChildExam>> rule
        = ruleWith(Refusal::withData<QList<ChildExam>>(QStringLiteral("null")));
    co_return readAnswer(answer, rule, [](const Envelope &envelope) {
        QList<ChildExam> rows;
        // Unlike subscriptions, missing or non-list data becomes an empty log rather than a
        // separate no-data result.
        const QVariantList list = listData(envelope, QStringLiteral("Exam log")).value_or(QVariantList());
        for (const QVariantMap &record : objectRecords(list, QStringLiteral("Exam log")))
            rows << ChildExam::fromRecord(record);
        return Result::success(rows);
    });
}

QCoro::Task<ApiResult<QList<Grade>>> grades()
{
    using Result = ApiResult<QList<Grade>>;
    const RestClient client;
    QCoro::Task<QVariant> call = client.guestGet();
    // The guest call goes through answerOrNothing, so readAnswer here gets an optional answer
    // rather than a bare QVariant.
    const std::optional<QVariant> answer
        = co_await answerOrNothing(std::move(call), QStringLiteral("Grade list"));
    const AnswerRule<QList<Grade>> rule
        = ruleWith(Refusal::withMessage<QList<Grade>>(QStringLiteral("null")));
    co_return readAnswer(answer, rule, [](const Envelope &envelope) {
        const std::optional<QVariantList> list = envelope.dataList();
        // Unlike the other calls, the grade list fails whenever dataList gives no list, so the
        // form's grade Fetch ends Failed.
        if (!list)
            return Result::failure(
                QStringLiteral("Grade list answer without a list: ") + JsonText::of(envelope.data));
        QList<Grade> grades;
        for (const QVariantMap &record : objectRecords(*list, QStringLiteral("Grade")))
            grades << Grade { JsonText::of(record.value(QStringLiteral("id"))),
                JsonText::of(record.value(QStringLiteral("name"))) };
        return Result::success(grades);
    });
}

QCoro::Task<ApiResult<PurchaseOutcome>> purchaseMembership(Enrolment enrolment)
{
    using Result = ApiResult<PurchaseOutcome>;
    // The fields follow the Enrolment's order, and each value is sent exactly as typed.
    const FormFields fields { { QStringLiteral("first_name"), enrolment.firstName },
        { QStringLiteral("last_name"), enrolment.lastName }, { QStringLiteral("gender"), enrolment.gender },
        { QStringLiteral("user_id"), enrolment.userId }, { QStringLiteral("password"), enrolment.password },
        { QStringLiteral("garde"), enrolment.grade }, { QStringLiteral("coupon"), enrolment.coupon } };
    const RestClient client;
    const QString endpoint = QStringLiteral("/parent/purchase-membership");
    QCoro::Task<QVariant> call = client.authPost(endpoint, fields);
    // The answer is awaited through outcomeOf with the endpoint, so readAnswer gets a CallOutcome
    // instead of a bare QVariant.
    const CallOutcome answer = co_await outcomeOf(std::move(call), endpoint);
    const AnswerRule<PurchaseOutcome> rule
        = ruleWith(Refusal::withMessage<PurchaseOutcome>(QStringLiteral("null")));
    co_return readAnswer(answer, rule, [](const Envelope &envelope) {
        // Data with no object, or without total_amount, still succeeds. The outcome is then built
        // from whatever value() returns, and amountOf decides `due`.
        return Result::success(PurchaseOutcome::of(
            envelope.dataObject().value_or(QVariantMap()).value(QStringLiteral("total_amount"))));
    });
}

QCoro::Task<ApiResult<QList<QVariantMap>>> subscriptionRecordsNow()
{
    // Returns SchoolRecords' task directly; no co_await happens here.
    return SchoolRecords::listed(QStringLiteral("/parent/subscriptions"));
}

std::optional<PurchaseOutcome> enrolmentAmong(const QList<QVariantMap> &records, const Enrolment &enrolment)
{
    const auto same = [](const QVariant &value, const QString &typed) {
        // Compares text forms with blanks trimmed and case ignored. For example, a record with
        // first_name " anna " matches a typed "Anna".
        return JsonText::of(value).trimmed().compare(typed.trimmed(), Qt::CaseInsensitive) == 0;
    };
    // The first record in list order whose first and last names both match wins. Its total_amount
    // becomes the outcome.
    for (const QVariantMap &record : records)
        if (same(record.value(QStringLiteral("first_name")), enrolment.firstName)
            && same(record.value(QStringLiteral("last_name")), enrolment.lastName))
            return PurchaseOutcome::of(record.value(QStringLiteral("total_amount")));
    return std::nullopt;
}

} // namespace ParentApi
