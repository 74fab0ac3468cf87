/*
 * Lists a student's finished exams with their lesson's subject and title, optionally for one
 * lesson.
 */
#include "ExamHistory.h"

QJsonArray examHistory(Context &ctx, qint64 studentId, std::optional<qint64> lessonId)
{
    // Binding NULL as ?2 makes the lesson filter always true; lesson_id is renamed tutorial_id for
    // the client.
    return ctx.db.query(
        "SELECT e.id, e.lesson_id AS tutorial_id, e.exam_type, e.created_at, e.status,"
        " e.exam_number, e.passing_marks, e.number_of_questions, e.right_answers, e.wrong_answers,"
        " s.name AS subject_name, l.title"
        " FROM exams e JOIN lessons l ON l.id = e.lesson_id JOIN subjects s ON s.id = l.subject_id"
        " WHERE e.student_id = ?1 AND e.finished_at IS NOT NULL AND (?2 IS NULL OR e.lesson_id = ?2)"
        " ORDER BY e.created_at, e.id",
        { studentId, lessonId ? QVariant(*lessonId) : QVariant() });
}
