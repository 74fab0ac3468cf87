#include "TutorialApi.h"

#include "Library/Console.h"
#include "Library/JsonText.h"
#include "Library/RestClient.h"
#include "Service/Envelope.h"

namespace TutorialApi {

QCoro::Task<ApiResult<TutorialList>> tutorials(qint64 subjectId)
{
    using Result = ApiResult<TutorialList>;
    const RestClient client;
    const QString endpoint = QStringLiteral("/student/tutorials/") + QString::number(subjectId);
    const QVariant answer = co_await client.authGet(endpoint);
    const Envelope envelope = Envelope::read(answer);
    TutorialList list;
    switch (envelope.kind) {
    case Envelope::Kind::NoAnswer:
        co_return Result::failure(QStringLiteral("No answer from the server"));
    case Envelope::Kind::Malformed:
        co_return Result::failure(QStringLiteral("The server's answer could not be read"));
    case Envelope::Kind::Refused:
        list.refused = true;
        list.refusal = JsonText::of(envelope.data);
        co_return Result::success(list);
    case Envelope::Kind::Succeeded:
        break;
    }
    const auto records = envelope.dataList();
    if (!records)
        co_return Result::failure(QStringLiteral("The server's answer holds no list of tutorials"));
    for (const QVariant &record : *records) {
        if (record.typeId() == QMetaType::QVariantMap)
            list.records << record;
        else
            Console::line(QStringLiteral("Tutorial record skipped, not an object: ") + JsonText::of(record));
    }
    co_return Result::success(list);
}

bool hasExam(const QVariantMap &record)
{
    const QVariant value = record.value(QStringLiteral("is_exam"));
    return JsonText::isInteger(value) && value.toLongLong() == 1;
}

QString text(const QVariantMap &record, const QString &key)
{
    return JsonText::of(record.value(key));
}

QString idText(const QVariantMap &record)
{
    const QVariant id = record.value(QStringLiteral("id"));
    if (!id.isValid() || id.isNull())
        return {};
    return JsonText::of(id);
}

bool isCurrent(const QVariantMap &record, const QString &currentId)
{
    const QString id = idText(record);
    return !currentId.isEmpty() && !id.isEmpty() && id == currentId;
}

} // namespace TutorialApi
