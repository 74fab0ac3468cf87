#include "StudentApi.h"

#include "Library/Console.h"
#include "Library/JsonText.h"
#include "Library/RestClient.h"
#include "Service/Envelope.h"

namespace StudentApi {

QCoro::Task<ApiResult<QList<Course>>> subjectList()
{
    using Result = ApiResult<QList<Course>>;
    const RestClient client;
    const QVariant answer = co_await client.authGet(QStringLiteral("/student/subject-list"));
    Console::line(QStringLiteral("API Response: ") + JsonText::of(answer));
    const Envelope envelope = Envelope::read(answer);
    switch (envelope.kind) {
    case Envelope::Kind::NoAnswer:
        co_return Result::failure(
            QStringLiteral("Unable to connect to server. Please check your internet connection."));
    case Envelope::Kind::Malformed:
        co_return Result::failure(QStringLiteral("Invalid response format received from server"));
    case Envelope::Kind::Refused:
        co_return Result::failure(envelope.dataText(QStringLiteral("Unknown error occurred")));
    case Envelope::Kind::Succeeded:
        break;
    }
    QList<Course> courses;
    try {
        for (const QVariant &record : envelope.dataList().value_or(QVariantList()))
            courses << Course::fromSubjectRecord(record);
    } catch (const std::exception &error) {
        Console::line(QStringLiteral("Error in getSubjectList: ") + QString::fromUtf8(error.what()));
        co_return Result::failure(QStringLiteral("Failed to load subjects. Please try again."));
    }
    co_return Result::success(courses);
}

QCoro::Task<ApiResult<QVariantMap>> myProfile()
{
    using Result = ApiResult<QVariantMap>;
    const RestClient client;
    const QVariant answer = co_await client.authGet(QStringLiteral("/student/my-profile"));
    const Envelope envelope = Envelope::read(answer);
    const QVariantList records = envelope.dataList().value_or(QVariantList());
    if (!envelope.succeeded() || records.isEmpty() || records.constFirst().typeId() != QMetaType::QVariantMap)
        co_return Result::failure(QStringLiteral("Unable to load profile"));
    co_return Result::success(records.constFirst().toMap());
}

QCoro::Task<QVariant> sendFeedback(QString feedback, QString tutorialId)
{
    const FormFields fields { { QStringLiteral("feedback"), feedback },
        { QStringLiteral("tutorial_id"), tutorialId } };
    const RestClient client;
    co_return co_await client.authPost(QStringLiteral("/student/feedback"), fields);
}

} // namespace StudentApi
