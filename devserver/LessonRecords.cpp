/*
 * Builds the subject cards and the lesson lists shared by tutorial and podcast screens, turning
 * stored media file names into absolute URLs.
 */
#include "LessonRecords.h"

QJsonArray subjectCards(Context &ctx, const char *kind, qint64 studentId)
{
    // The two correlated subqueries count per subject; exam_count covers only this student's exams
    // with finished_at set, matching the history list.
    return ctx.db.query(
        "SELECT s.id, s.name,"
        " (SELECT count(*) FROM lessons l WHERE l.subject_id = s.id) AS tutorial_count,"
        " (SELECT count(*) FROM exams e JOIN lessons l ON l.id = e.lesson_id"
        "   WHERE l.subject_id = s.id AND e.student_id = ?2 AND e.finished_at IS NOT NULL) AS exam_count"
        " FROM subjects s WHERE s.kind = ?1 ORDER BY s.id",
        { QString::fromLatin1(kind), studentId });
}

// Videos named "-long.mp4" get the throttled prefix, so "a-long.mp4" becomes
// origin/throttled/a-long.mp4 while "a.mp4" becomes origin/media/a.mp4; the same suffix picks the
// long render in the media generator.
QJsonArray lessonRecords(Context &ctx, const char *kind, qint64 subjectId)
{
    // "?3 || column" stays NULL when the column is NULL: a missing file gives a null URL.
    return ctx.db.query("SELECT l.id, l.title, l.sub_title,"
                        " ?3 || l.cover AS video_cover_image,"
                        " CASE WHEN l.video LIKE '%-long.mp4' THEN ?4 ELSE ?3 END || l.video AS video_url,"
                        " ?3 || l.audio AS audio_url,"
                        " ?3 || l.document AS document_url, ?3 || l.resource_guide AS resource_guide,"
                        " s.name AS subject_name, l.subject_id, s.grade_id, l.is_exam,"
                        " l.allowed_time, l.load_q_per_exam, l.passing_marks"
                        " FROM lessons l JOIN subjects s ON s.id = l.subject_id"
                        " WHERE s.kind = ?1 AND s.id = ?2 ORDER BY l.position, l.id",
        { QString::fromLatin1(kind), subjectId, ctx.mediaUrl(), ctx.throttledUrl() });
}
