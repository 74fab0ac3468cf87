#include "Seeder.h"

#include "Secrets.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

namespace {

// A missing or null JSON key becomes a null QVariant, so the column is stored as SQL NULL instead
// of an empty value.
QVariant field(const QJsonObject &object, const char *key)
{
    const QJsonValue value = object.value(QLatin1String(key));
    return value.isUndefined() || value.isNull() ? QVariant() : value.toVariant();
}

// Media paths follow the lesson id; the generator makes the files later. A lesson
// whose seed says "document": false gets no file and so a null URL; "withdrawn" names a
// file that is never made, so that its URL answers 404 as a removed document would.
QVariant mediaPath(const QJsonObject &lesson, const char *flag, const QString &path)
{
    // The string "withdrawn" is tested first because toBool on a string is false. For example,
    // lesson-7 with "document": "withdrawn" stores documents/lesson-7-video-aid-withdrawn.pdf.
    // True stores the plain path; false or a missing key stores null.
    const QJsonValue value = lesson.value(QLatin1String(flag));
    if (value.toString() == QLatin1String("withdrawn"))
        return QString(path).replace(QStringLiteral(".pdf"), QStringLiteral("-withdrawn.pdf"));
    return value.toBool() ? QVariant(path) : QVariant();
}

bool seedUsers(Database &db, const QJsonObject &seed)
{
    for (const QJsonValue &value : seed.value("users").toArray()) {
        const QJsonObject u = value.toObject();
        // Seed ids are inserted as given so that parent_id and grade_id references resolve. Each
        // password is hashed with its own salt, and a missing password hashes the empty string.
        if (db.exec(
                "INSERT INTO users (id, role, login_id, email, password_hash, first_name, last_name, gender,"
                " address, city, parent_id, grade_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                { field(u, "id"), field(u, "role"), field(u, "login_id"), field(u, "email"),
                    hashPassword(u.value("password").toString()), field(u, "first_name"),
                    field(u, "last_name"), field(u, "gender"), field(u, "address"), field(u, "city"),
                    field(u, "parent_id"), field(u, "grade_id") })
            < 0)
            return false;
    }
    return true;
}

bool seedLessons(Database &db, const QJsonObject &subject)
{
    const bool podcast = subject.value("kind").toString() == QLatin1String("podcast");
    int position = 0;
    for (const QJsonValue &value : subject.value("lessons").toArray()) {
        const QJsonObject l = value.toObject();
        // Example: tutorial lesson 12 with long_video gives videos/lesson-12-long.mp4 and
        // covers/lesson-12.jpg; podcast lesson 30 gives audio/episode-30.mp3 and no video.
        const QString id = QString::number(l.value("id").toInteger());
        const QString stem = (podcast ? QStringLiteral("episode-") : QStringLiteral("lesson-")) + id;
        // A long video's name marks it for the generator and for the throttled route.
        const QString videoPath
            = QString::fromLatin1(l.value("long_video").toBool() ? "videos/%1-long.mp4" : "videos/%1.mp4");
        if (db.exec("INSERT INTO lessons (id, subject_id, position, title, sub_title, video, audio, script, "
                    "cover,"
                    " document, resource_guide, is_exam, allowed_time, load_q_per_exam, passing_marks)"
                    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                { field(l, "id"), field(subject, "id"), position++, field(l, "title"), field(l, "sub_title"),
                    podcast ? QVariant() : QVariant(videoPath.arg(stem)),
                    podcast ? QVariant(QStringLiteral("audio/%1.mp3").arg(stem)) : QVariant(),
                    field(l, "script"), QStringLiteral("covers/%1.jpg").arg(stem),
                    mediaPath(l, "document", QStringLiteral("documents/%1-video-aid.pdf").arg(stem)),
                    mediaPath(
                        l, "resource_guide", QStringLiteral("documents/%1-resource-guide.pdf").arg(stem)),
                    l.value("is_exam").toInt(), field(l, "allowed_time"), field(l, "load_q_per_exam"),
                    field(l, "passing_marks") })
            < 0)
            return false;
    }
    return true;
}

bool seedSubjects(Database &db, const QJsonObject &seed)
{
    for (const QJsonValue &value : seed.value("subjects").toArray()) {
        const QJsonObject s = value.toObject();
        if (db.exec("INSERT INTO subjects (id, kind, name, grade_id) VALUES (?, ?, ?, ?)",
                { field(s, "id"), field(s, "kind"), field(s, "name"), field(s, "grade_id") })
                < 0
            || !seedLessons(db, s))
            return false;
    }
    return true;
}

// A question of a tutorial-specific bank names its lesson; the graded orders name
// only the subject. "answer" is the 1-based number of the right option.
bool seedQuestions(Database &db, const QJsonObject &seed)
{
    for (const QJsonValue &value : seed.value("questions").toArray()) {
        const QJsonObject q = value.toObject();
        const QJsonArray options = q.value("options").toArray();
        // Parameters are numbered ?1–?10 in the SQL. ?1 is the lesson id, and coalesce takes the
        // subject from that lesson when it exists, else ?2 from the seed. Options beyond the fifth
        // are dropped and missing ones become NULL.
        QVariantList params
            = { field(q, "lesson_id"), field(q, "subject_id"), field(q, "exam_type"), field(q, "question") };
        for (int i = 0; i < 5; ++i)
            params.append(i < options.size() ? options.at(i).toVariant() : QVariant());
        // An answer of 2 is stored as "option2", the name of the right column; a missing answer
        // gives "option0".
        params.append(QStringLiteral("option%1").arg(q.value("answer").toInt()));
        if (db.exec("INSERT INTO questions (subject_id, lesson_id, exam_type, question, option1, option2, "
                    "option3,"
                    " option4, option5, answer)"
                    " VALUES (coalesce((SELECT subject_id FROM lessons WHERE id = ?1), ?2), ?1, ?3, ?4, ?5, "
                    "?6, ?7, ?8,"
                    " ?9, ?10)",
                params)
            < 0)
            return false;
    }
    return true;
}

// Past exams carry their counts; marks and verdict follow the same rule as a live one.
bool seedExams(Database &db, const QJsonObject &seed)
{
    for (const QJsonValue &value : seed.value("exams").toArray()) {
        const QJsonObject e = value.toObject();
        const int questions = e.value("number_of_questions").toInt();
        const int right = e.value("right_answers").toInt();
        // Example: 7 right of 9 gives 77.78, rounded to 78. It is stored in exam_number and
        // compared with the lesson's passing_marks, so 78 against 70 is 'Pass'. Zero questions
        // give 0.
        const int marks = questions > 0 ? int(std::lround(100.0 * right / questions)) : 0;
        // Selecting FROM lessons copies the lesson's passing_marks; an unknown lesson_id inserts
        // no row and is not an error. created_at is reused as finished_at.
        if (db.exec(
                "INSERT INTO exams (student_id, lesson_id, exam_type, created_at, finished_at, passing_marks,"
                " number_of_questions, right_answers, wrong_answers, exam_number, status)"
                " SELECT ?1, id, ?2, ?3, ?3, passing_marks, ?4, ?5, ?6, ?7,"
                " CASE WHEN ?7 >= passing_marks THEN 'Pass' ELSE 'Fail' END FROM lessons WHERE id = ?8",
                { field(e, "student_id"), field(e, "exam_type"), field(e, "created_at"), questions, right,
                    questions - right, marks, field(e, "lesson_id") })
            < 0)
            return false;
    }
    return true;
}

bool seedTables(Database &db, const QJsonObject &seed)
{
    // The price is stored as text with two decimals, 49.9 as "49.90", where the membership
    // purchase reads it back.
    db.exec("INSERT INTO settings (name, value) VALUES ('membership_price', ?)",
        { QString::number(seed.value("membership_price").toDouble(), 'f', 2) });
    for (const QJsonValue &value : seed.value("grades").toArray())
        db.exec("INSERT INTO grades (id, name) VALUES (?, ?)",
            { field(value.toObject(), "id"), field(value.toObject(), "name") });
    for (const QJsonValue &value : seed.value("coupons").toArray())
        db.exec("INSERT INTO coupons (code, percent_off) VALUES (?, ?)",
            { field(value.toObject(), "code"), field(value.toObject(), "percent_off") });
    // Users come before subjects and subjects before questions and exams, because the later
    // inserts reference or select from the earlier rows.
    if (!seedUsers(db, seed) || !seedSubjects(db, seed) || !seedQuestions(db, seed) || !seedExams(db, seed))
        return false;
    for (const QJsonValue &value : seed.value("subscriptions").toArray()) {
        const QJsonObject s = value.toObject();
        if (db.exec(
                "INSERT INTO subscriptions (parent_id, student_id, start_date, end_date, membership_status,"
                " pay_by, total_amount, payment_status) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                { field(s, "parent_id"), field(s, "student_id"), field(s, "start_date"), field(s, "end_date"),
                    field(s, "membership_status"), field(s, "pay_by"), field(s, "total_amount"),
                    field(s, "payment_status") })
            < 0)
            return false;
    }
    // Marks the database as seeded; within the transaction it is kept only if every earlier step
    // succeeded.
    return db.execScript("PRAGMA user_version = 1");
}

} // namespace

bool seedIfEmpty(Context &ctx, const QString &seedFile, QString *error)
{
    // Any nonzero user_version means a seed was stored before, so the file is not read again.
    if (ctx.db.queryOne("PRAGMA user_version").value("user_version").toInteger() > 0)
        return true;
    QFile file(seedFile);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the seed file %1").arg(seedFile);
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    // A file that parses to something other than a JSON object is rejected too. error must point
    // somewhere on every failure path.
    if (!doc.isObject()) {
        *error = QStringLiteral("%1: %2").arg(seedFile, parseError.errorString());
        return false;
    }
    if (!ctx.db.transaction([&] { return seedTables(ctx.db, doc.object()); })) {
        *error = QStringLiteral("the seed data could not be stored (see the SQL error above)");
        return false;
    }
    return true;
}
