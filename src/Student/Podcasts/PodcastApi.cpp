#include "PodcastApi.h"

#include "Library/JsonText.h"
#include "Library/RestClient.h"
#include "Service/Envelope.h"

#include <stdexcept>

namespace {

const QString noAnswer
    = QStringLiteral("Unable to connect to server. Please check your internet connection.");
const QString notAnEnvelope = QStringLiteral("Invalid response format received from server");

[[noreturn]] void reject(const QString &why)
{
    throw std::runtime_error(why.toStdString());
}

qint64 integerField(const QVariantMap &record, const QString &key)
{
    const QVariant value = record.value(key);
    if (!JsonText::isInteger(value))
        reject(QStringLiteral("\"%1\" is not an integer: %2").arg(key, JsonText::of(value)));
    return value.toLongLong();
}

} // namespace

namespace PodcastApi {

Course courseOf(const QVariant &record)
{
    if (record.typeId() != QMetaType::QVariantMap)
        reject(QStringLiteral("a podcast subject is not an object: %1").arg(JsonText::of(record)));
    const QVariantMap map = record.toMap();
    const qint64 id = integerField(map, QStringLiteral("id"));
    const QVariant name = map.value(QStringLiteral("name"));
    if (name.typeId() != QMetaType::QString)
        reject(QStringLiteral("\"name\" is not text: %1").arg(JsonText::of(name)));
    const qint64 episodes = integerField(map, QStringLiteral("tutorial_count"));
    const qint64 exams = integerField(map, QStringLiteral("exam_count"));
    // Truncated towards zero and not capped; the podcast card does not show it.
    const int progress = episodes == 0 ? 0 : int(exams * 100 / episodes);
    return Course(name.toString(), QStringLiteral("Podcast %1 Episodes").arg(episodes), progress, id);
}

QCoro::Task<ApiResult<QList<Course>>> podcastList()
{
    using Result = ApiResult<QList<Course>>;
    const RestClient client;
    const QVariant answer = co_await client.authGet(QStringLiteral("/student/podcast-list"));
    const Envelope envelope = Envelope::read(answer);
    switch (envelope.kind) {
    case Envelope::Kind::NoAnswer:
        co_return Result::failure(noAnswer);
    case Envelope::Kind::Malformed:
        co_return Result::failure(notAnEnvelope);
    case Envelope::Kind::Refused:
        co_return Result::failure(envelope.dataText(QStringLiteral("Unknown error occurred")));
    case Envelope::Kind::Succeeded:
        break;
    }
    const QVariantList records = envelope.dataList().value_or(QVariantList());
    if (records.isEmpty())
        co_return Result::failure(QStringLiteral("No podcast subjects yet"));
    QList<Course> courses;
    try {
        for (const QVariant &record : records)
            courses << courseOf(record);
    } catch (const std::exception &error) {
        co_return Result::failure(QString::fromUtf8(error.what()));
    }
    co_return Result::success(courses);
}

QCoro::Task<ApiResult<Episodes>> episodes(qint64 subjectId)
{
    using Result = ApiResult<Episodes>;
    const RestClient client;
    const QString endpoint = QStringLiteral("/student/podcasts/information/") + QString::number(subjectId);
    const QVariant answer = co_await client.authGet(endpoint);
    const Envelope envelope = Envelope::read(answer);
    switch (envelope.kind) {
    case Envelope::Kind::NoAnswer:
        co_return Result::failure(noAnswer);
    case Envelope::Kind::Malformed:
        co_return Result::failure(notAnEnvelope);
    case Envelope::Kind::Refused:
        co_return Result::success(Episodes { {}, envelope.dataText(QStringLiteral("null")) });
    case Envelope::Kind::Succeeded:
        break;
    }
    const std::optional<QVariantList> records = envelope.dataList();
    if (!records)
        co_return Result::failure(
            QStringLiteral("The episode list is not a list: %1").arg(JsonText::of(envelope.data)));
    for (const QVariant &record : *records) {
        if (record.typeId() != QMetaType::QVariantMap)
            co_return Result::failure(
                QStringLiteral("An episode is not an object: %1").arg(JsonText::of(record)));
        const QVariant title = record.toMap().value(QStringLiteral("title"));
        if (title.typeId() != QMetaType::QString)
            co_return Result::failure(
                QStringLiteral("An episode's \"title\" is not text: %1").arg(JsonText::of(title)));
    }
    co_return Result::success(Episodes { *records, std::nullopt });
}

} // namespace PodcastApi
