/*
 * Reads the student's exam history and subject averages with authenticated GETs. Both pass the
 * answer to readAnswer with a rule made of noAnswer(), the shared malformed text and a data-based
 * refusal. They then hand the envelope to recordsOf, which builds each record with
 * Record::fromJson. historyEndpoint shapes the path, and averageScores alone turns no answer into
 * an empty success.
 */
#include "ExamHistoryApi.h"

#include "Library/Console.h"
#include "Library/JsonText.h"
#include "Library/PathSegment.h"
#include "Library/RestClient.h"
#include "Service/SchoolAnswer.h"

#include <QCoreApplication>

namespace ExamHistoryApi {
namespace {

QString noAnswer()
{
    return QCoreApplication::translate(
        "ExamHistoryApi", "No answer from the server. Check your connection and try again.");
}

// The records of a succeeded envelope's `data`: absent or null is an empty list; anything
// but a list of objects is an error.
template<typename Record> ApiResult<QList<Record>> recordsOf(const Envelope &envelope, const QString &what)
{
    using Result = ApiResult<QList<Record>>;
    // Absent and JSON null data both succeed with no records.
    if (!envelope.data.isValid() || envelope.data.isNull())
        return Result::success({});
    const std::optional<QVariantList> list = envelope.dataList();
    // An object or a text as data is logged and fails as malformed.
    if (!list) {
        Console::line(what + QStringLiteral(": data is not a list: ") + envelope.dataText({}));
        return Result::failure(SchoolTexts::malformed());
    }
    QList<Record> records;
    records.reserve(list->size());
    for (const QVariant &item : *list) {
        // One bad item fails the whole list: [{...}, 5] yields no records at all.
        if (item.typeId() != QMetaType::QVariantMap) {
            Console::line(what + QStringLiteral(": a record is not an object: ") + JsonText::of(item));
            return Result::failure(SchoolTexts::malformed());
        }
        records << Record::fromJson(item.toMap());
    }
    return Result::success(records);
}

} // namespace

std::optional<QString> historyEndpoint(const QString &tutorialId)
{
    const QString base = QStringLiteral("/student/exam/history");
    // The empty id gives the base, "12" gives "/student/exam/history/12", and an id PathSegment
    // refuses gives nullopt.
    if (tutorialId.isEmpty())
        return base;
    const std::optional<QString> segment = PathSegment::of(tutorialId);
    if (!segment)
        return std::nullopt;
    return base + u'/' + *segment;
}

QCoro::Task<ApiResult<QList<ExamHistoryRecord>>> examList(QString tutorialId)
{
    using Records = QList<ExamHistoryRecord>;
    const std::optional<QString> endpoint = historyEndpoint(tutorialId);
    // The failure names the id in quotes, as in No exam history for the id "..", and no request is
    // sent.
    if (!endpoint)
        co_return ApiResult<Records>::failure(
            QCoreApplication::translate("ExamHistoryApi", "No exam history for the id \"%1\"")
                .arg(tutorialId));
    const RestClient client;
    const QVariant answer = co_await client.authGet(*endpoint);
    const AnswerRule<Records> rule { noAnswer(), SchoolTexts::malformed(),
        Refusal::withData<Records>(QStringLiteral("null")) };
    co_return readAnswer(answer, rule, [](const Envelope &envelope) {
        return recordsOf<ExamHistoryRecord>(envelope, QStringLiteral("Exam history"));
    });
}

QCoro::Task<ApiResult<QList<SubjectAverage>>> averageScores()
{
    using Records = QList<SubjectAverage>;
    const RestClient client;
    const QVariant answer = co_await client.authGet(QStringLiteral("/student/exam/average-scores"));
    // The report shows no answer as no subjects, without a word.
    if (Envelope::read(answer).kind == Envelope::Kind::NoAnswer)
        co_return ApiResult<Records>::success({});
    const AnswerRule<Records> rule { noAnswer(), SchoolTexts::malformed(),
        Refusal::withData<Records>(QStringLiteral("null")) };
    co_return readAnswer(answer, rule, [](const Envelope &envelope) {
        return recordsOf<SubjectAverage>(envelope, QStringLiteral("Average scores"));
    });
}

} // namespace ExamHistoryApi
