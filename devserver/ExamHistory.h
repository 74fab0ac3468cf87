#pragma once

#include "Context.h"

#include <QJsonArray>
#include <optional>

// The finished exams of a student, oldest first (the history chart reads them in
// order), optionally only those of one lesson. The student's own history and a
// parent's view of a child's exams share this shape.
QJsonArray examHistory(Context &ctx, qint64 studentId, std::optional<qint64> lessonId = std::nullopt);
