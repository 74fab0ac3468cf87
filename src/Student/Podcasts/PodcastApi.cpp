/*
 * Turns the server's podcast answers into typed results. courseOf checks one subject record and
 * throws on a bad field; podcastList catches that throw and fails the whole list. episodes checks
 * each episode's shape, and its refusal rule turns a refusal into a success that carries the
 * refusal text. Both requests pass their answer to readAnswer with an AnswerRule giving the texts
 * for no answer, a malformed answer and a refusal.
 */
#include "PodcastApi.h"

#include "Library/JsonText.h"
#include "Library/RestClient.h"
#include "Service/SchoolAnswer.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace {

// The thrown message becomes the failure text when podcastList catches it.
[[noreturn]] void reject(const QString &why)
{
    throw std::runtime_error(why.toStdString());
}

qint64 integerField(const QVariantMap &record, const QString &key)
{
    const QVariant value = record.value(key);
    // The value is only converted after JsonText::isInteger accepts it, so a text or fractional
    // "id" is rejected rather than silently turned into a number.
    if (!JsonText::isInteger(value))
        reject(QStringLiteral("\"%1\" is not an integer: %2").arg(key, JsonText::of(value)));
    return value.toLongLong();
}

QString episodesText(qint64 episodes)
{
    // The count picks the plural form; its digits go through %1, as %n holds only an int.
    const int form
        = int(std::clamp<qint64>(episodes, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // With 3 episodes, %1 becomes "3" and 3 is passed as the plural count. A count beyond the int
    // range still prints in full, while only the form is clamped.
    return QCoreApplication::translate("PodcastApi", "Podcast %1 Episodes", nullptr, form).arg(episodes);
}

} // namespace

namespace PodcastApi {

Course courseOf(const QVariant &record)
{
    // The type is checked first so that a non-object is reported as such rather than as a missing
    // "id".
    if (record.typeId() != QMetaType::QVariantMap)
        reject(QStringLiteral("a podcast subject is not an object: %1").arg(JsonText::of(record)));
    const QVariantMap map = record.toMap();
    const qint64 id = integerField(map, QStringLiteral("id"));
    const QVariant name = map.value(QStringLiteral("name"));
    if (name.typeId() != QMetaType::QString)
        reject(QStringLiteral("\"name\" is not text: %1").arg(JsonText::of(name)));
    const qint64 episodes = integerField(map, QStringLiteral("tutorial_count"));
    const qint64 exams = integerField(map, QStringLiteral("exam_count"));
    // The podcast card does not show it.
    const int progress = Course::progressOf(exams, episodes);
    return Course(name.toString(), episodesText(episodes), progress, id);
}

QCoro::Task<ApiResult<QList<Course>>> podcastList()
{
    using Result = ApiResult<QList<Course>>;
    const RestClient client;
    const QVariant answer = co_await client.authGet(QStringLiteral("/student/podcast-list"));
    const AnswerRule<QList<Course>> rule { SchoolTexts::unreachable(), SchoolTexts::malformed(),
        Refusal::withData<QList<Course>>(SchoolTexts::unknownError()) };
    co_return readAnswer(answer, rule, [](const Envelope &envelope) {
        // A missing or non-list "data" becomes an empty list, so it fails with the same "No
        // podcast subjects yet" text as an empty one.
        const QVariantList records = envelope.dataList().value_or(QVariantList());
        if (records.isEmpty())
            return Result::failure(QCoreApplication::translate("PodcastApi", "No podcast subjects yet"));
        QList<Course> courses;
        // The first record that throws abandons the list; courses built so far are dropped.
        try {
            for (const QVariant &record : records)
                courses << courseOf(record);
        } catch (const std::exception &error) {
            return Result::failure(QString::fromUtf8(error.what()));
        }
        return Result::success(courses);
    });
}

QCoro::Task<ApiResult<Episodes>> episodes(qint64 subjectId)
{
    using Result = ApiResult<Episodes>;
    const RestClient client;
    const QString endpoint = QStringLiteral("/student/podcasts/information/") + QString::number(subjectId);
    const QVariant answer = co_await client.authGet(endpoint);
    // A refusal is an answer of its own: the screen shows its data as the notice.
    const AnswerRule<Episodes> rule { SchoolTexts::unreachable(), SchoolTexts::malformed(),
        [](const Envelope &envelope) {
            // A refusal becomes a success with no records and the envelope data's text in
            // `refusal`, so the caller can tell it apart from a real, possibly empty list.
            return Result::success(Episodes { {}, envelope.dataText(QStringLiteral("null")) });
        } };
    co_return readAnswer(answer, rule, [](const Envelope &envelope) {
        // Unlike podcastList, here a non-list "data" fails, while an empty list succeeds.
        const std::optional<QVariantList> records = envelope.dataList();
        if (!records)
            return Result::failure(
                QStringLiteral("The episode list is not a list: %1").arg(JsonText::of(envelope.data)));
        // Every record is checked before any is returned, and the first bad one decides the
        // failure text.
        for (const QVariant &record : *records) {
            if (record.typeId() != QMetaType::QVariantMap)
                return Result::failure(
                    QStringLiteral("An episode is not an object: %1").arg(JsonText::of(record)));
            const QVariant title = record.toMap().value(QStringLiteral("title"));
            if (title.typeId() != QMetaType::QString)
                return Result::failure(
                    QStringLiteral("An episode's \"title\" is not text: %1").arg(JsonText::of(title)));
        }
        // The records pass on as the decoded maps; an unset `refusal` marks a real list.
        return Result::success(Episodes { *records, std::nullopt });
    });
}

} // namespace PodcastApi
