// Exams: "create" draws questions from the bank of the chosen exam type, "finish"
// scores the submitted answers against the bank and writes the history record.
#include "Auth.h"
#include "Dates.h"
#include "Http.h"
#include "Routes.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>

namespace {

// The only exam_type values createExam accepts; any other is refused before questions are drawn.
const QStringList kExamTypes = { QStringLiteral("Tutorial Specific"), QStringLiteral("Lower Order"),
    QStringLiteral("Medium Order"), QStringLiteral("Higher Order") };

// Every exam carries 100 marks; the score is the share of right answers in percent.
constexpr int kTotalMarks = 100;

// ?1 is used twice, as the type filter and in the CASE. random() with LIMIT draws a fresh sample
// for each exam, fewer when the bank is smaller. A null load_q_per_exam reads as 0 through
// toInteger, giving LIMIT 0 and no questions.
QJsonArray drawQuestions(Context &ctx, const QJsonObject &lesson, const QString &examType)
{
    // A tutorial-specific exam asks about that lesson; the graded orders draw on the
    // whole subject's bank of that order.
    return ctx.db.query(
        "SELECT id, question, option1, option2, option3, option4, option5, answer FROM questions"
        " WHERE exam_type = ?1 AND CASE WHEN ?1 = 'Tutorial Specific' THEN lesson_id = ?2 ELSE subject_id = "
        "?3 END"
        " ORDER BY random() LIMIT ?4",
        { examType, lesson.value("id").toInteger(), lesson.value("subject_id").toInteger(),
            lesson.value("load_q_per_exam").toInteger() });
}

// Checks run in order: lesson found, lesson has an exam, type known, questions available. Each
// refusal is an error envelope with HTTP 200, and only a failed insert answers 500.
void createExam(Context &ctx, const httplib::Request &req, httplib::Response &res, const User &user)
{
    const QString examType = formField(req, "exam_type");
    // A missing or non-numeric tutorial_id converts to 0, matches no row and is answered "Tutorial
    // not found."
    const QJsonObject lesson = ctx.db.queryOne(
        "SELECT id, subject_id, is_exam, load_q_per_exam, passing_marks FROM lessons WHERE id = ?",
        { formField(req, "tutorial_id").toLongLong() });
    if (lesson.isEmpty()) {
        replyError(res, QStringLiteral("Tutorial not found."));
        return;
    }
    if (lesson.value("is_exam").toInteger() != 1) {
        replyError(res, QStringLiteral("This tutorial has no exam."));
        return;
    }
    if (!kExamTypes.contains(examType)) {
        replyError(res, QStringLiteral("Unknown exam type: %1").arg(examType));
        return;
    }
    QJsonArray questions = drawQuestions(ctx, lesson, examType);
    if (questions.isEmpty()) {
        replyError(res, QStringLiteral("No %1 questions are available for this tutorial yet.").arg(examType));
        return;
    }

    // Stays -1 when the transaction's work does not get as far as storing a positive id, and the
    // reply below checks it rather than the transaction's result.
    qint64 examId = -1;
    // The exam row and its question links are written in one transaction, so a failure part way
    // leaves neither.
    ctx.db.transaction([&] {
        examId = ctx.db.exec("INSERT INTO exams (student_id, lesson_id, exam_type, created_at, "
                             "passing_marks, number_of_questions)"
                             " VALUES (?, ?, ?, ?, ?, ?)",
            { user.id, lesson.value("id").toInteger(), examType, nowText(),
                lesson.value("passing_marks").toInteger(), questions.size() });
        // position records the drawn order, 0 to n-1, matching the order of the questions array in
        // the reply.
        for (int i = 0; examId > 0 && i < questions.size(); ++i)
            if (ctx.db.exec("INSERT INTO exam_questions (exam_id, question_id, position) VALUES (?, ?, ?)",
                    { examId, questions.at(i).toObject().value("id").toInteger(), i })
                < 0)
                examId = -1;
        // Returning false rolls back the exam row along with any links already inserted.
        return examId > 0;
    });
    // A DatabaseError from exec does not reach here: the transaction rolls back and the exception
    // carries on to the route handler.
    if (examId <= 0) {
        replyError(res, QStringLiteral("The exam could not be created."), 500);
        return;
    }
    replySuccess(res,
        QJsonObject { { "exam_id", examId }, { "tutorial_id", lesson.value("id") }, { "student_id", user.id },
            { "exam_type", examType }, { "questions", questions } },
        QStringLiteral("Exam created"));
}

// questions is the exam's question count from the database; right is how many of them were
// answered with the bank's answer.
struct Score {
    int questions = 0;
    int right = 0;
};

// Counts each question of the exam once, right when the chosen option is the bank's
// answer; the "answer" the client echoes back is not trusted.
Score scoreAnswers(Context &ctx, qint64 examId, const QJsonArray &answers)
{
    // The count comes from the exam's own questions, not from the submitted list, so an unanswered
    // question counts as wrong: 10 questions with 6 answered correctly and 2 skipped gives 6 right
    // and 4 wrong.
    Score score;
    const QJsonArray keys = ctx.db.query(
        "SELECT q.id, q.answer FROM exam_questions eq JOIN questions q ON q.id = eq.question_id"
        " WHERE eq.exam_id = ?",
        { examId });
    score.questions = int(keys.size());
    QSet<qint64> counted;
    for (const QJsonValue &value : answers) {
        const QJsonObject answer = value.toObject();
        // toVariant then toLongLong accepts the id both as a JSON number and as a numeric string.
        const qint64 questionId = answer.value("question_id").toVariant().toLongLong();
        // Only the first answer given for a question is scored; later duplicates are skipped.
        if (counted.contains(questionId))
            continue;
        for (const QJsonValue &key : keys) {
            const QJsonObject row = key.toObject();
            if (row.value("id").toInteger() == questionId) {
                // An answer to a question that is not in this exam matches no key, so it is
                // neither counted nor marked.
                counted.insert(questionId);
                if (row.value("answer").toString() == answer.value("answerKey").toString())
                    ++score.right;
            }
        }
    }
    return score;
}

void finishExam(Context &ctx, const httplib::Request &req, httplib::Response &res, const User &user)
{
    QJsonParseError parseError;
    // The answers arrive as JSON text inside one form field.
    const QJsonDocument doc = QJsonDocument::fromJson(formField(req, "answers").toUtf8(), &parseError);
    if (!doc.isArray()) {
        replyError(res, QStringLiteral("The answers must be a JSON list."));
        return;
    }
    const QJsonArray answers = doc.array();
    if (answers.isEmpty()) {
        replyError(res, QStringLiteral("No answers were submitted."));
        return;
    }
    // The exam id is read from the first answer only.
    const qint64 examId = answers.first().toObject().value("exam_id").toVariant().toLongLong();
    QString refusal;
    Score score;
    qint64 passingMarks = 0;
    int marks = 0;
    QString status;
    // Checked and written under one lock, so an exam is scored once even when the
    // client submits twice at the same time.
    const bool stored = ctx.db.transaction([&] {
        const QJsonObject exam = ctx.db.queryOne(
            "SELECT id, passing_marks, finished_at FROM exams WHERE id = ? AND student_id = ?",
            { examId, user.id });
        if (exam.isEmpty()) {
            refusal = QStringLiteral("Exam not found.");
            return false;
        }
        // finished_at is set only when an exam is scored, so a second submission is refused here.
        if (!exam.value("finished_at").isNull()) {
            refusal = QStringLiteral("This exam has already been submitted.");
            return false;
        }
        score = scoreAnswers(ctx, examId, answers);
        // lround rounds halves away from zero: 2 of 3 right gives 66.67, which rounds to 67, and 1
        // of 8 gives 12.5, which rounds to 13.
        marks
            = score.questions > 0 ? int(std::lround(kTotalMarks * double(score.right) / score.questions)) : 0;
        passingMarks = exam.value("passing_marks").toInteger();
        // Reaching the passing mark exactly passes: with passing_marks 50, 5 of 10 right gives 50
        // and "Pass".
        status = marks >= passingMarks ? QStringLiteral("Pass") : QStringLiteral("Fail");
        return ctx.db.exec(
                   "UPDATE exams SET finished_at = ?, right_answers = ?, wrong_answers = ?, exam_number = ?,"
                   " status = ? WHERE id = ?",
                   { nowText(), score.right, score.questions - score.right, marks, status, examId })
            >= 0;
    });
    // A refusal also makes the work return false, so it is tested first to answer 200 with the
    // reason instead of 500.
    if (!refusal.isEmpty()) {
        replyError(res, refusal);
        return;
    }
    if (!stored) {
        replyError(res, QStringLiteral("The exam could not be stored."), 500);
        return;
    }
    // Includes unanswered questions, as in the stored record.
    const int wrong = score.questions - score.right;
    replySuccess(res,
        QJsonObject { { "exam_id", examId }, { "total_number", kTotalMarks },
            { "number_of_questions", score.questions }, { "passing_marks", passingMarks },
            { "right_answers", score.right }, { "wrong_answers", wrong }, { "exam_number", marks },
            { "exam_status", status } },
        QStringLiteral("Exam submitted"));
}

} // namespace

// The handlers capture ctx by reference, so the Context must outlive the server; authed admits
// only users with the student role.
void registerExamRoutes(httplib::Server &server, Context &ctx)
{
    using Req = const httplib::Request &;
    using Res = httplib::Response &;
    server.Post(api("/student/exam/create"),
        authed(ctx, "student", [&ctx](Req req, Res res, const User &u) { createExam(ctx, req, res, u); }));
    server.Post(api("/student/exam/finish"),
        authed(ctx, "student", [&ctx](Req req, Res res, const User &u) { finishExam(ctx, req, res, u); }));
}
