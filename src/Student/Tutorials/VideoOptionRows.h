#pragma once
#include <QVariantList>

// What the video options sheet offers for one tutorial, as rows of "action", "title" and
// "subtitle"; the sheet gives each action its looks.
namespace VideoOptionRows {

struct Situation {
    // The file cache holds the video.
    bool saved = false;
    // A save of the video is running; `progress` is its fraction, -1 while unknown.
    bool saving = false;
    double progress = -1;
    // The last save of the video failed.
    bool saveFailed = false;
    // The tutorial has an exam: the guide and history rows are offered.
    bool exam = false;
};

// The rows by action: "delete" (saved), "cancel" (saving), "save" (otherwise), then "aid",
// and "guide" and "history" with an exam.
QVariantList rows(const Situation &situation);

} // namespace VideoOptionRows
