/*
 * Calls the exam endpoints of the school API. The private post sends form fields with an
 * authenticated RestClient, reads the outcome with readAnswer and keeps only the envelope's data
 * object. create and finish wrap that map in ExamRecord or ExamResult. historyNow reuses
 * ExamHistoryApi's endpoint rule and reads the list through SchoolRecords. resultFromHistory fills
 * gaps in a history record so it can stand as a result.
 */
#include "ExamApi.h"

#include "Library/Console.h"
#include "Library/JsonText.h"
#include "Library/RestClient.h"
#include "Service/SchoolAnswer.h"
#include "Service/SchoolRecords.h"
#include "Student/Exams/ExamHistoryApi.h"

namespace ExamApi {

namespace {

// The `data` object of a successful answer, or the failure text.
QCoro::Task<ApiResult<QVariantMap>> post(QString endpoint, FormFields fields)
{
    using Result = ApiResult<QVariantMap>;
    const RestClient client;
    QCoro::Task<QVariant> call = client.authPost(endpoint, fields);
    const CallOutcome answer = co_await outcomeOf(std::move(call), endpoint);
    // Calls with no readable answer and malformed answers get the shared school texts; refusals go
    // through Refusal::withMessage, given "null" as its text argument.
    const AnswerRule<QVariantMap> rule { SchoolTexts::unreachable(), SchoolTexts::malformed(),
        Refusal::withMessage<QVariantMap>(QStringLiteral("null")) };
    co_return readAnswer(answer, rule, [](const Envelope &envelope) {
        const std::optional<QVariantMap> data = envelope.dataObject();
        // A data value that is not an object, such as a list or null, is logged in its text form
        // and fails as malformed.
        if (!data) {
            Console::line(QStringLiteral("Exam answer without a data object: ")
                + envelope.dataText(QStringLiteral("null")));
            return Result::failure(SchoolTexts::malformed());
        }
        return Result::success(*data);
    });
}

} // namespace

QCoro::Task<ApiResult<ExamRecord>> create(QVariantMap tutorial, QString examType)
{
    const FormFields fields { { QStringLiteral("tutorial_id"),
                                  JsonText::of(tutorial.value(QStringLiteral("id"))) },
        { QStringLiteral("subject_id"), JsonText::of(tutorial.value(QStringLiteral("subject_id"))) },
        { QStringLiteral("grade_id"), JsonText::of(tutorial.value(QStringLiteral("grade_id"))) },
        { QStringLiteral("exam_type"), examType } };
    const QString endpoint = QStringLiteral("/student/exam/create");
    ApiResult<QVariantMap> data = co_await post(endpoint, fields);
    // Every other kind of result, an unknown outcome included, becomes a plain failure with the
    // same text.
    if (!data.ok())
        co_return ApiResult<ExamRecord>::failure(data.error());
    co_return ApiResult<ExamRecord>::success(ExamRecord(data.takeValue()));
}

QCoro::Task<ApiResult<ExamResult>> finish(QString answers)
{
    const FormFields fields { { QStringLiteral("answers"), answers } };
    const QString endpoint = QStringLiteral("/student/exam/finish");
    ApiResult<QVariantMap> data = co_await post(endpoint, fields);
    // Checked before ok(), so a lost answer reaches the caller as an unknown outcome rather than
    // as an ordinary failure.
    if (data.outcomeUnknown())
        co_return ApiResult<ExamResult>::unknownOutcome(data.error());
    if (!data.ok())
        co_return ApiResult<ExamResult>::failure(data.error());
    co_return ApiResult<ExamResult>::success(ExamResult(data.takeValue()));
}

QCoro::Task<ApiResult<QList<QVariantMap>>> historyNow(QString tutorialId)
{
    const std::optional<QString> endpoint = ExamHistoryApi::historyEndpoint(tutorialId);
    // Only ids that PathSegment rejects end here: ".." gives "No exam history for ..". The empty
    // id reads every exam.
    if (!endpoint)
        co_return ApiResult<QList<QVariantMap>>::failure(QStringLiteral("No exam history for ") + tutorialId);
    co_return co_await SchoolRecords::listed(*endpoint);
}

ExamResult resultFromHistory(QVariantMap record, int questionCount)
{
    // Fields the record already has win: an exam_status of "Fail" stays whatever status says. A
    // record with neither key gets an exam_status holding an invalid value.
    if (!record.contains(QStringLiteral("exam_status")))
        record.insert(QStringLiteral("exam_status"), record.value(QStringLiteral("status")));
    if (!record.contains(QStringLiteral("number_of_questions")))
        record.insert(QStringLiteral("number_of_questions"), qlonglong(questionCount));
    return ExamResult(std::move(record));
}

} // namespace ExamApi
