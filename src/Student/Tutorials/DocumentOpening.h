#pragma once
#include <QCoroTask>
#include <QString>

#include <functional>

// The end of a document row of the video options sheet: the document is downloaded and
// opened in the viewer, with the row's console lines on the way.
namespace DocumentOpening {

// Downloads the document at `url` (the "Resource Guide" when `guide`, else the "Video
// AID") and opens the viewer with it, unless `stillShown` says by then that the screen
// has been closed or covered: then the student is told where the file was saved. A
// failure is printed and passed to RestClient::error.
QCoro::Task<void> open(QString url, bool guide, std::function<bool()> stillShown);

} // namespace DocumentOpening
