// The student's reads (subjects, tutorials, podcasts, profile, history, averages) and
// the two records the client writes without reading the answer: activity and feedback.
#include "Auth.h"
#include "Dates.h"
#include "ExamHistory.h"
#include "Http.h"
#include "LessonRecords.h"
#include "Routes.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Left joins keep one row even when the student has no parent, grade or subscription; those
// columns are then null. Only the subscription with the latest end_date is joined, so older ones
// never add rows. An unknown id gives an empty array.
QJsonArray profile(Context &ctx, qint64 studentId)
{
    // The profile card shows every value as text, so the ids and dates are text here.
    return ctx.db.query(
        "SELECT c.login_id AS user_id, c.first_name, c.last_name, c.gender, c.address, c.city,"
        " p.first_name AS parent_first_name, p.last_name AS parent_last, p.gender AS parent_gender,"
        " p.address AS parent_address, p.city AS parent_city,"
        " g.name AS grade_name, sub.start_date, sub.end_date"
        " FROM users c LEFT JOIN users p ON p.id = c.parent_id LEFT JOIN grades g ON g.id = c.grade_id"
        " LEFT JOIN subscriptions sub ON sub.id ="
        "   (SELECT id FROM subscriptions WHERE student_id = c.id ORDER BY end_date DESC LIMIT 1)"
        " WHERE c.id = ?",
        { studentId });
}

// Stores an activity event: the event key plus every other field as sent.
void addActivity(Context &ctx, const httplib::Request &req, httplib::Response &res, const User &user)
{
    // An absent or empty key is refused before anything is written, so no activity row ever has an
    // empty event key.
    const QString key = formField(req, "key");
    if (key.isEmpty()) {
        replyError(res, QStringLiteral("The event key is missing."));
        return;
    }
    // Multipart parts are gathered first and then the plain parameters. QJsonObject::insert
    // replaces an existing name, so a parameter overrides a part of the same name, and the last of
    // several same-named parameters is the one kept.
    QJsonObject fields;
    for (const auto &[name, part] : req.files)
        if (name != "key")
            fields.insert(QString::fromStdString(name), QString::fromStdString(part.content));
    for (const auto &[name, value] : req.params)
        if (name != "key")
            fields.insert(QString::fromStdString(name), QString::fromStdString(value));
    // The collected fields go into one column as compact JSON text, so events with any set of
    // fields fit the same table. The value exec returns is what the client gets back as "id".
    const qint64 id = ctx.db.exec(
        "INSERT INTO activity (user_id, event_key, fields, created_at) VALUES (?, ?, ?, ?)",
        { user.id, key, QString::fromUtf8(QJsonDocument(fields).toJson(QJsonDocument::Compact)), nowText() });
    replySuccess(res, QJsonObject { { "id", id } }, QStringLiteral("Activity recorded"));
}

// A note of only spaces or line breaks counts as empty and is refused. The stored text is the
// untrimmed original, and tutorial_id is stored as whatever the form field holds.
void addFeedback(Context &ctx, const httplib::Request &req, httplib::Response &res, const User &user)
{
    const QString text = formField(req, "feedback");
    if (text.trimmed().isEmpty()) {
        replyError(res, QStringLiteral("Please write your feedback."));
        return;
    }
    const qint64 id
        = ctx.db.exec("INSERT INTO feedback (user_id, tutorial_id, feedback, created_at) VALUES (?, ?, ?, ?)",
            { user.id, formField(req, "tutorial_id"), text, nowText() });
    replySuccess(res, QJsonObject { { "id", id } }, QStringLiteral("Thank you for your feedback"));
}

// Only finished exams count, and a subject with none is left out of the list. For example, scores
// 70, 85 and 90 average 81.67; divided by 10 that is 8.167, which rounds to 8.2.
QJsonArray averageScores(Context &ctx, qint64 studentId)
{
    // Scores are percentages; the report shows each subject's average on a 0 to 10 scale.
    return ctx.db.query(
        "SELECT s.id AS subject_id, s.name AS subject_name,"
        " round(avg(e.exam_number) / 10.0, 1) AS average_number, count(*) AS exam_count"
        " FROM exams e JOIN lessons l ON l.id = e.lesson_id JOIN subjects s ON s.id = l.subject_id"
        " WHERE e.student_id = ? AND e.finished_at IS NOT NULL"
        " GROUP BY s.id ORDER BY s.id",
        { studentId });
}

} // namespace

// Every route is wrapped by authed with the "student" role. The handlers receive the signed-in
// User and read their own rows through u.id.
void registerStudentRoutes(httplib::Server &server, Context &ctx)
{
    using Req = const httplib::Request &;
    using Res = httplib::Response &;
    const char *student = "student";

    server.Post(api("/student/activity/add"),
        authed(ctx, student, [&ctx](Req req, Res res, const User &u) { addActivity(ctx, req, res, u); }));
    server.Post(api("/student/feedback"),
        authed(ctx, student, [&ctx](Req req, Res res, const User &u) { addFeedback(ctx, req, res, u); }));
    server.Get(api("/student/my-profile"),
        authed(ctx, student, [&ctx](Req, Res res, const User &u) { replySuccess(res, profile(ctx, u.id)); }));
    // The subject list and the podcast list run the same subjectCards query. Only the kind string
    // differs.
    server.Get(api("/student/subject-list"), authed(ctx, student, [&ctx](Req, Res res, const User &u) {
        replySuccess(res, subjectCards(ctx, "tutorial", u.id));
    }));
    server.Get(api("/student/podcast-list"), authed(ctx, student, [&ctx](Req, Res res, const User &u) {
        replySuccess(res, subjectCards(ctx, "podcast", u.id));
    }));
    // pathId reads the digits the route pattern captures. The lesson records are chosen by that id
    // alone, and the User argument is not used.
    server.Get(
        api(R"(/student/tutorials/(\d+))"), authed(ctx, student, [&ctx](Req req, Res res, const User &) {
            replySuccess(res, lessonRecords(ctx, "tutorial", pathId(req)));
        }));
    server.Get(api(R"(/student/podcasts/information/(\d+))"),
        authed(ctx, student, [&ctx](Req req, Res res, const User &) {
            replySuccess(res, lessonRecords(ctx, "podcast", pathId(req)));
        }));
    server.Get(api("/student/exam/history"), authed(ctx, student, [&ctx](Req, Res res, const User &u) {
        replySuccess(res, examHistory(ctx, u.id));
    }));
    // This route gives the same history as the one above, narrowed by the id in the path. It is
    // still limited to the signed-in student.
    server.Get(
        api(R"(/student/exam/history/(\d+))"), authed(ctx, student, [&ctx](Req req, Res res, const User &u) {
            replySuccess(res, examHistory(ctx, u.id, pathId(req)));
        }));
    server.Get(api("/student/exam/average-scores"), authed(ctx, student, [&ctx](Req, Res res, const User &u) {
        replySuccess(res, averageScores(ctx, u.id));
    }));
}
