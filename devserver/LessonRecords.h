#pragma once

#include "Context.h"

#include <QJsonArray>

// Tutorial subjects and podcast subjects are listed the same way, as are their
// tutorials and episodes; kind is "tutorial" or "podcast".

// {id, name, tutorial_count, exam_count}: the lessons of each subject and the exams
// the student has finished in it.
QJsonArray subjectCards(Context &ctx, const char *kind, qint64 studentId);

// The lesson records of one subject, with absolute media URLs (null where a lesson
// has no such file) and the exam keys the exam set-up screen reads.
QJsonArray lessonRecords(Context &ctx, const char *kind, qint64 subjectId);
