#pragma once
#include <QString>

// A question prepared elsewhere in the app (about a wrong exam answer) for the tutor's
// question box. The next tutor screen takes it into the box; only the student sends it.
namespace TutorDraft {
void put(const QString &text);
// The draft, once: empty afterwards.
QString take();
} // namespace TutorDraft
