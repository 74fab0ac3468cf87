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
    if (!envelope.succeeded() || records.isEmpty() || records.constFirst().typeId() != QMetaType::QVariantMap)
        co_return Result::failure(QCoreApplication::translate("StudentApi", "Unable to load profile"));
    co_return Result::success(records.constFirst().toMap());
}

QCoro::Task<ApiResult<QVariant>> sendFeedback(QString feedback, QString tutorialId)
{
    const FormFields fields { { QStringLiteral("feedback"), feedback },
        { QStringLiteral("tutorial_id"), tutorialId } };
    const RestClient client;
    QCoro::Task<QVariant> call = client.authPost(QStringLiteral("/student/feedback"), fields);
    const std::optional<QVariant> answer
        = co_await answerOrNothing(std::move(call), QStringLiteral("Feedback"));
    if (!answer)
        co_return ApiResult<QVariant>::failure(QStringLiteral("The server could not be reached"));
    co_return ApiResult<QVariant>::success(*answer);
}

} // namespace StudentApi
