#pragma once
#include "Service/ApiResult.h"
#include "Student/Home/Course.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

// The podcast endpoints: the podcast subjects and the episodes of one subject.
namespace PodcastApi {

// GET "/student/podcast-list": the podcast subjects as cards, in the server's order. Fails
// on no answer, a refusal, a missing or empty list, and on any record whose "id",
// "tutorial_count" or "exam_count" is not an integer or whose "name" is not text: one bad
// record fails the whole list.
QCoro::Task<ApiResult<QList<Course>>> podcastList();

// The card of one podcast subject record; throws std::runtime_error on a bad record.
Course courseOf(const QVariant &record);

// What the episode request gave: the records, or the data of a refusal.
struct Episodes {
    QVariantList records;
    // The text form of `data` when the server refused; records is then empty.
    std::optional<QString> refusal;
};

// GET "/student/podcasts/information/" + subject id: the episode records (decoded JSON
// maps, in order). Fails on no answer, an answer that is no envelope, a "success" whose
// data is not a list, or an element that is not an object with a text "title".
QCoro::Task<ApiResult<Episodes>> episodes(qint64 subjectId);

} // namespace PodcastApi
