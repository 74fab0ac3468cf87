#include "ParentApi.h"

#include "Library/Console.h"
#include "Library/JsonText.h"
#include "Library/RestClient.h"
#include "Service/Envelope.h"

#include <QUrl>

namespace ParentApi {
namespace {

// The envelope of an answer that has one; throws RestError when there is nothing to read.
Envelope readable(const QVariant &answer)
{
    const Envelope envelope = Envelope::read(answer);
    switch (envelope.kind) {
    case Envelope::Kind::NoAnswer:
        throw RestError(noAnswerText);
    case Envelope::Kind::Malformed:
        throw RestError(malformedText);
    case Envelope::Kind::Refused:
    case Envelope::Kind::Succeeded:
        break;
    }
    return envelope;
}

// The object records of a list; anything else in it is left out with a console line.
QList<QVariantMap> objectRecords(const QVariantList &list, const QString &what)
{
    QList<QVariantMap> records;
    for (const QVariant &value : list) {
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
    const Envelope envelope = readable(answer);
    if (!envelope.succeeded())
        co_return Result::failure(envelope.dataText(QStringLiteral("null")));
    const std::optional<QVariantList> list = listData(envelope, QStringLiteral("Subscription"));
    if (!list)
        co_return Result::success(std::nullopt);
    QList<Subscription> cards;
    for (const QVariantMap &record : objectRecords(*list, QStringLiteral("Subscription")))
        cards << Subscription::fromRecord(record);
    co_return Result::success(cards);
}

QString childExamsEndpoint(const QString &studentId)
{
    // Encoded whole, so that an id can never reach another path of the API.
    return QStringLiteral("/parent/exams/") + QString::fromLatin1(QUrl::toPercentEncoding(studentId));
}

QCoro::Task<ApiResult<QList<ChildExam>>> childExams(QString studentId)
{
    using Result = ApiResult<QList<ChildExam>>;
    const RestClient client;
    const QString endpoint = childExamsEndpoint(studentId);
    const QVariant answer = co_await client.authGet(endpoint);
    const Envelope envelope = readable(answer);
    if (!envelope.succeeded())
        co_return Result::failure(envelope.dataText(QStringLiteral("null")));
    QList<ChildExam> rows;
    const QVariantList list = listData(envelope, QStringLiteral("Exam log")).value_or(QVariantList());
    for (const QVariantMap &record : objectRecords(list, QStringLiteral("Exam log")))
        rows << ChildExam::fromRecord(record);
    co_return Result::success(rows);
}

QCoro::Task<ApiResult<QList<Grade>>> grades()
{
    using Result = ApiResult<QList<Grade>>;
    const RestClient client;
    const QVariant answer = co_await client.guestGet();
    const Envelope envelope = readable(answer);
    if (!envelope.succeeded())
        co_return Result::failure(envelope.messageText(QStringLiteral("null")));
    const std::optional<QVariantList> list = envelope.dataList();
    if (!list)
        throw RestError(QStringLiteral("Grade list answer without a list: ") + JsonText::of(envelope.data));
    QList<Grade> grades;
    for (const QVariantMap &record : objectRecords(*list, QStringLiteral("Grade")))
        grades << Grade { JsonText::of(record.value(QStringLiteral("id"))),
            JsonText::of(record.value(QStringLiteral("name"))) };
    co_return Result::success(grades);
}

QCoro::Task<ApiResult<PurchaseOutcome>> purchaseMembership(Enrolment enrolment)
{
    using Result = ApiResult<PurchaseOutcome>;
    const FormFields fields { { QStringLiteral("first_name"), enrolment.firstName },
        { QStringLiteral("last_name"), enrolment.lastName }, { QStringLiteral("gender"), enrolment.gender },
        { QStringLiteral("user_id"), enrolment.userId }, { QStringLiteral("password"), enrolment.password },
        { QStringLiteral("garde"), enrolment.grade }, { QStringLiteral("coupon"), enrolment.coupon } };
    const RestClient client;
    const QString endpoint = QStringLiteral("/parent/purchase-membership");
    const QVariant answer = co_await client.authPost(endpoint, fields);
    const Envelope envelope = readable(answer);
    if (!envelope.succeeded())
        co_return Result::failure(envelope.messageText(QStringLiteral("null")));
    const QVariantMap data = envelope.dataObject().value_or(QVariantMap());
    PurchaseOutcome outcome;
    outcome.amount = JsonText::of(data.value(QStringLiteral("total_amount")));
    outcome.due = PurchaseOutcome::amountOf(outcome.amount);
    co_return Result::success(outcome);
}

} // namespace ParentApi
