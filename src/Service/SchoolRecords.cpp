/*
 * Lists a school endpoint's object records and finds which records appeared between two listings.
 * listed reads the answer through the shared answer rules: absent or null data is an empty list,
 * and any non-list data or non-object item is malformed. newSince compares the two lists as
 * multisets of JSON text.
 */
#include "SchoolRecords.h"

#include "SchoolAnswer.h"

#include "Library/JsonText.h"
#include "Library/RestClient.h"

#include <QHash>

namespace SchoolRecords {

QCoro::Task<ApiResult<QList<QVariantMap>>> listed(QString endpoint)
{
    using Result = ApiResult<QList<QVariantMap>>;
    const RestClient client;
    QCoro::Task<QVariant> call = client.authGetLive(endpoint);
    // The client lives until this await finishes, so it outlives the call it made.
    const std::optional<QVariant> answer = co_await answerOrNothing(std::move(call), endpoint);
    const AnswerRule<QList<QVariantMap>> rule { SchoolTexts::unreachable(), SchoolTexts::malformed(),
        Refusal::withData<QList<QVariantMap>>(QStringLiteral("null")) };
    co_return readAnswer(answer, rule, [](const Envelope &envelope) {
        if (!envelope.data.isValid() || envelope.data.isNull())
            return Result::success({});
        const std::optional<QVariantList> list = envelope.dataList();
        if (!list)
            return Result::failure(SchoolTexts::malformed());
        QList<QVariantMap> records;
        for (const QVariant &item : *list) {
            // One non-object item fails the whole list rather than being skipped.
            if (item.typeId() != QMetaType::QVariantMap)
                return Result::failure(SchoolTexts::malformed());
            records << item.toMap();
        }
        return Result::success(records);
    });
}

QList<QVariantMap> newSince(const QList<QVariantMap> &before, const QList<QVariantMap> &after)
{
    // Keys are sorted in a QVariantMap, so equal records have equal text forms.
    QHash<QString, int> known;
    for (const QVariantMap &record : before)
        ++known[JsonText::of(record)];
    QList<QVariantMap> added;
    for (const QVariantMap &record : after) {
        // Example: A twice before; A three times then B after. The first two A's take the count
        // from 2 to 0, the third A is added, and B gets a new entry of 0 and is added.
        int &count = known[JsonText::of(record)];
        if (count > 0)
            --count;
        else
            added << record;
    }
    return added;
}

} // namespace SchoolRecords
