#include "ExamHistoryApi.h"

#include "Library/Console.h"
#include "Library/JsonText.h"
#include "Library/RestClient.h"
#include "Service/Envelope.h"

#include <QUrl>

namespace ExamHistoryApi {
namespace {

const QString noAnswer = QStringLiteral("No answer from the server. Check your connection and try again.");
const QString notAnEnvelope = QStringLiteral("Invalid response format received from server");

// The records of a succeeded envelope's `data`: absent or null is an empty list; anything
// but a list of objects is an error.
template<typename Record> ApiResult<QList<Record>> recordsOf(const Envelope &envelope, const QString &what)
{
    using Result = ApiResult<QList<Record>>;
    if (!envelope.data.isValid() || envelope.data.isNull())
        return Result::success({});
    const std::optional<QVariantList> list = envelope.dataList();
    if (!list) {
        Console::line(what + QStringLiteral(": data is not a list: ") + envelope.dataText({}));
        return Result::failure(notAnEnvelope);
    }
    QList<Record> records;
    records.reserve(list->size());
    for (const QVariant &item : *list) {
        if (item.typeId() != QMetaType::QVariantMap) {
            Console::line(what + QStringLiteral(": a record is not an object: ") + JsonText::of(item));
            return Result::failure(notAnEnvelope);
        }
        records << Record::fromJson(item.toMap());
    }
    return Result::success(records);
}

} // namespace

QString historyEndpoint(const QString &tutorialId)
{
    const QString base = QStringLiteral("/student/exam/history");
    if (tutorialId.isEmpty())
        return base;
    return base + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(tutorialId));
}

QCoro::Task<ApiResult<QList<ExamHistoryRecord>>> examList(QString tutorialId)
{
    using Result = ApiResult<QList<ExamHistoryRecord>>;
    const RestClient client;
    const QString endpoint = historyEndpoint(tutorialId);
    const QVariant answer = co_await client.authGet(endpoint);
    const Envelope envelope = Envelope::read(answer);
    switch (envelope.kind) {
    case Envelope::Kind::NoAnswer:
        co_return Result::failure(noAnswer);
    case Envelope::Kind::Malformed:
        co_return Result::failure(notAnEnvelope);
    case Envelope::Kind::Refused:
        RestClient::error(envelope.dataText(QStringLiteral("null")));
        co_return Result::success({});
    case Envelope::Kind::Succeeded:
        break;
    }
    co_return recordsOf<ExamHistoryRecord>(envelope, QStringLiteral("Exam history"));
}

QCoro::Task<ApiResult<QList<SubjectAverage>>> averageScores()
{
    using Result = ApiResult<QList<SubjectAverage>>;
    const RestClient client;
    const QString endpoint = QStringLiteral("/student/exam/average-scores");
    const QVariant answer = co_await client.authGet(endpoint);
    const Envelope envelope = Envelope::read(answer);
    switch (envelope.kind) {
    case Envelope::Kind::NoAnswer:
        co_return Result::success({});
    case Envelope::Kind::Malformed:
        co_return Result::failure(notAnEnvelope);
    case Envelope::Kind::Refused:
        RestClient::error(envelope.dataText(QStringLiteral("null")));
        co_return Result::success({});
    case Envelope::Kind::Succeeded:
        break;
    }
    co_return recordsOf<SubjectAverage>(envelope, QStringLiteral("Average scores"));
}

} // namespace ExamHistoryApi
