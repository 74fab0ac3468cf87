#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class LiveTeacherAudioState;
class QQuickWindow;

// What the tutor benchmarks share: clocks, waiting, answers with formulas, the tutor's state.
namespace TutorBench {

// Processor time of the whole process (all threads), in ms: on a shared machine this says
// what the work costs, where the wall clock also counts the time others held the processor.
double cpuMs();
double residentMb();
// Runs the event loop until `condition` holds, checking it every 5 ms (no busy wait, so
// that the processor time measured is the app's own).
bool waitFor(const std::function<bool()> &condition, int ms);
// A tutor's answer: a heading, then the formulas in short steps, every third shown apart.
QString answerWith(const QStringList &formulas);
// Ten formulas of the kind tutors write, made new by `salt` so that no cache helps.
QStringList formulas(const QString &salt);
// Whether a bubble's text in `window` holds `text`.
bool textShown(QQuickWindow *window, const QString &text);
// The state of the tutor screen shown in `window`, or null.
LiveTeacherAudioState *tutorOf(QQuickWindow *window);

} // namespace TutorBench
