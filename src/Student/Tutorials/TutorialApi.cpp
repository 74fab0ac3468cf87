/*
 * Fetches a subject's tutorial list and reads fields from its records. tutorials turns the answer
 * into an ApiResult whose success holds either the records or a refusal, so a refused request
 * reaches the caller as data rather than as a failure. The small readers give the text, id and
 * exam flag that the list model and screen share.
 */
#include "TutorialApi.h"

#include "Library/Console.h"
#include "Library/JsonText.h"
#include "Library/RestClient.h"
#include "Service/SchoolAnswer.h"

namespace TutorialApi {

QCoro::Task<ApiResult<TutorialList>> tutorials(qint64 subjectId)
{
    using Result = ApiResult<TutorialList>;
    const RestClient client;
    const QString endpoint = QStringLiteral("/student/tutorials/") + QString::number(subjectId);
    const QVariant answer = co_await client.authGet(endpoint);
    // A refusal is an answer of its own: the screen shows its data as the notice.
    const AnswerRule<TutorialList> rule { QCoreApplication::translate(
                                              "TutorialApi", "No answer from the server"),
        QCoreApplication::translate("TutorialApi", "The server's answer could not be read"),
        [](const Envelope &envelope) {
            // A refusal becomes a success with refused set and the envelope's data as text, so the
            // caller can show it instead of a failure message.
            TutorialList refused;
            refused.refused = true;
            refused.refusal = JsonText::of(envelope.data);
            return Result::success(refused);
        } };
    co_return readAnswer(answer, rule, [](const Envelope &envelope) {
        const auto records = envelope.dataList();
        if (!records)
            return Result::failure(
                QCoreApplication::translate("TutorialApi", "The server's answer holds no list of tutorials"));
        TutorialList list;
        for (const QVariant &record : *records) {
            // Only map records are kept, in the order sent; others are logged and dropped, so the
            // list can be shorter than the server's.
            if (record.typeId() == QMetaType::QVariantMap)
                list.records << record;
            else
                Console::line(
                    QStringLiteral("Tutorial record skipped, not an object: ") + JsonText::of(record));
        }
        return Result::success(list);
    });
}

bool hasExam(const QVariantMap &record)
{
    const QVariant value = record.value(QStringLiteral("is_exam"));
    // An integer 1 counts as an exam; 0, 2 or a missing key do not.
    return JsonText::isInteger(value) && value.toLongLong() == 1;
}

QString text(const QVariantMap &record, const QString &key)
{
    return JsonText::of(record.value(key));
}

QString idText(const QVariantMap &record)
{
    const QVariant id = record.value(QStringLiteral("id"));
    // An absent or null id gives an empty string, never a text form of null, so isCurrent can
    // treat it as no id.
    if (!id.isValid() || id.isNull())
        return {};
    return JsonText::of(id);
}

bool isCurrent(const QVariantMap &record, const QString &currentId)
{
    const QString id = idText(record);
    // Both sides must be non-empty: two empty strings would otherwise match.
    return !currentId.isEmpty() && !id.isEmpty() && id == currentId;
}

} // namespace TutorialApi
