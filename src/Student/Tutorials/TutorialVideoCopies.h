#pragma once
#include <QSet>
#include <QString>
#include <QVariantList>

// The saved copies of tutorial videos as the subject screen offers them: which videos are
// saved, and saving or deleting one with the texts the student sees along the way. The
// copies themselves go through OfflineMedia.
namespace TutorialVideoCopies {

// Whether the video at `url` is saved; false on any failure.
bool isSaved(const QString &url);
// The video addresses of `records` that are saved, from one look-up.
QSet<QString> savedAmong(const QVariantList &records);
// Starts saving the video at `url`, the tutorial called `title`, in the background (it goes
// on when the screen closes) and tells the student when it starts and how it ends.
void save(const QString &url, const QString &title);
// Deletes the saved copy of `url` and any unfinished part under the loader, and says so.
void remove(const QString &url);

} // namespace TutorialVideoCopies
