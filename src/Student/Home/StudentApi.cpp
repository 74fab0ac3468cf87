/*
 * Wraps three school endpoints as coroutines that return ApiResult, each using a fresh RestClient.
 * subjectList and sendFeedback hand the answer to readAnswer with an AnswerRule. That rule gives
 * the texts for no answer, a malformed answer and a refusal. They parse the envelope only on
 * success. myProfile reads the envelope itself.
 */
#include "StudentApi.h"

#include "Library/Console.h"
#include "Library/JsonText.h"
#include "Library/RestClient.h"
#include "Service/SchoolAnswer.h"

#include <QCoreApplication>

namespace StudentApi {

QCoro::Task<ApiResult<QList<Course>>> subjectList()
{
    using Result = ApiResult<QList<Course>>;
    const RestClient client;
    const QVariant answer = co_await client.authGet(QStringLiteral("/student/subject-list"));
    Console::line(QStringLiteral("API Response: ") + JsonText::of(answer));
    const AnswerRule<QList<Course>> rule { SchoolTexts::unreachable(), SchoolTexts::malformed(),
        Refusal::withData<QList<Course>>(SchoolTexts::unknownError()) };
    // A success envelope without a data list yields an empty course list. A record for which
    // Course::fromSubjectRecord throws fails the whole list, not just that record.
    co_return readAnswer(answer, rule, [](const Envelope &envelope) {
        QList<Course> courses;
        try {
            for (const QVariant &record : envelope.dataList().value_or(QVariantList()))
                courses << Course::fromSubjectRecord(record);
        } catch (const std::exception &error) {
            Console::line(QStringLiteral("Error in getSubjectList: ") + QString::fromUtf8(error.what()));
            return Result::failure(
                QCoreApplication::translate("StudentApi", "Failed to load subjects. Please try again."));
        }
        return Result::success(courses);
    });
}

QCoro::Task<ApiResult<QVariantMap>> myProfile()
{
    using Result = ApiResult<QVariantMap>;
    const RestClient client;
    const QVariant answer = co_await client.authGet(QStringLiteral("/student/my-profile"));
    const Envelope envelope = Envelope::read(answer);
    const QVariantList records = envelope.dataList().value_or(QVariantList());
    // Fails when the envelope did not succeed, when data is empty, or when its first record is not
    // an object; any later records are ignored.
    if (!envelope.succeeded() || records.isEmpty() || records.constFirst().typeId() != QMetaType::QVariantMap)
        co_return Result::failure(QCoreApplication::translate("StudentApi", "Unable to load profile"));
    co_return Result::success(records.constFirst().toMap());
}

QCoro::Task<ApiResult<QVariant>> sendFeedback(QString feedback, QString tutorialId)
{
    using Result = ApiResult<QVariant>;
    const FormFields fields { { QStringLiteral("feedback"), feedback },
        { QStringLiteral("tutorial_id"), tutorialId } };
    const RestClient client;
    QCoro::Task<QVariant> call = client.authPost(QStringLiteral("/student/feedback"), fields);
    const CallOutcome outcome = co_await outcomeOf(std::move(call), QStringLiteral("Feedback"));
    // No answer and no unknown outcome means the call never reached the school. An unknown outcome
    // goes on to readAnswer together with the outcome.
    if (!outcome.answer && !outcome.unknown)
        co_return Result::failure(SchoolTexts::unreachable());
    const QString notTaken = QCoreApplication::translate(
        "StudentApi", "The school did not accept your feedback. Please try again later.");
    // Whatever is not a success envelope leaves the feedback unaccepted.
    const AnswerRule<QVariant> rule { notTaken, notTaken, Refusal::withMessage<QVariant>(notTaken) };
    // On success the decoded answer itself is returned, not the envelope.
    co_return readAnswer(
        outcome, rule, [&outcome](const Envelope &) { return Result::success(*outcome.answer); });
}

} // namespace StudentApi
