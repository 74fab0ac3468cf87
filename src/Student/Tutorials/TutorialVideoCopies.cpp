/*
 * Offers saved copies of tutorial videos through OfflineMedia, adding the messages the student
 * sees. Checks swallow failures and report nothing saved. save validates the address, then starts
 * a detached coroutine that reports its outcome in the app and as a desktop notice. remove runs
 * under the loader overlay and reports either way.
 */
#include "TutorialVideoCopies.h"

#include "Library/Console.h"
#include "Library/Detach.h"
#include "Library/LoaderOverlay.h"
#include "Library/RestClient.h"
#include "Media/DesktopNotices.h"
#include "Media/OfflineMedia.h"
#include "Media/SaveError.h"
#include "Student/Tutorials/TutorialListModel.h"

#include <QCoreApplication>

namespace TutorialVideoCopies {

namespace {

// The student may be in another window by the time a save ends: the desktop tells them.
void tellOnDesktop(const QString &title, const QString &outcome)
{
    // A title of "null" is what the record readers give for a missing title, so it gets the same
    // generic name as an empty one.
    const QString shown = title.isEmpty() || title == QLatin1String("null")
        ? QCoreApplication::translate("TutorialVideoCopies", "Tutorial video")
        : title;
    DesktopNotices::instance()->tellWhileAway(shown, outcome);
}

// Parameters are taken by value because the detached coroutine outlives its caller, and references
// would dangle.
QCoro::Task<void> saveInBackground(QString url, QString title)
{
    try {
        co_await OfflineMedia::save(url, title);
    } catch (const SaveError &error) {
        Console::line(QStringLiteral("Offline save failed: ") + error.message());
        // A save the student cancelled needs no word.
        QString failure;
        // Only DiskFull and Failed produce a message; any other reason leaves failure empty and
        // nothing is shown.
        if (error.reason() == SaveError::DiskFull)
            failure = QCoreApplication::translate(
                "TutorialVideoCopies", "Not enough disk space to save this video.");
        else if (error.reason() == SaveError::Failed)
            failure = QCoreApplication::translate(
                "TutorialVideoCopies", "The video could not be saved offline. Please try again.");
        if (!failure.isEmpty()) {
            RestClient::error(failure);
            tellOnDesktop(title, failure);
        }
        co_return;
    }
    RestClient::success(
        QCoreApplication::translate("TutorialVideoCopies", "Video saved is now available offline"));
    tellOnDesktop(title, QCoreApplication::translate("TutorialVideoCopies", "Saved for offline"));
}

} // namespace

bool isSaved(const QString &url)
{
    try {
        // Any std::exception counts as not saved, so a broken store shows no saved marks.
        return OfflineMedia::isStored(url);
    } catch (const std::exception &) {
        return false;
    }
}

QSet<QString> savedAmong(const QVariantList &records)
{
    QStringList urls;
    urls.reserve(records.size());
    for (const QVariant &record : records)
        urls << TutorialListModel::videoUrlOf(record.toMap());
    try {
        return OfflineMedia::storedAmong(urls);
    } catch (const std::exception &) {
        return {};
    }
}

void save(const QString &url, const QString &title)
{
    // A video with no valid stream is refused before any message about saving is shown.
    if (!OfflineMedia::stream(url).isValid()) {
        RestClient::error(
            QCoreApplication::translate("TutorialVideoCopies", "This video cannot be saved offline."));
        return;
    }
    RestClient::success(QCoreApplication::translate(
        "TutorialVideoCopies", "We are saving your video offline, We will notify you when complete."));
    // Detached, the save runs on after this returns, and its result is reported only by
    // saveInBackground.
    detach(saveInBackground(url, title), QStringLiteral("Offline save"));
}

void remove(const QString &url)
{
    bool removed = false;
    {
        // The overlay closes at the end of this block, before the message appears.
        LoaderOverlayScope overlay;
        removed = OfflineMedia::remove(url);
    }
    if (removed)
        RestClient::error(QCoreApplication::translate("TutorialVideoCopies", "Video Deleted offline"));
    else
        RestClient::error(QCoreApplication::translate(
            "TutorialVideoCopies", "The offline video could not be deleted. Please try again."));
}

} // namespace TutorialVideoCopies
