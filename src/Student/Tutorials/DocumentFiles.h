#pragma once
#include <QCoroTask>
#include <QString>

#include <stdexcept>

// Documents of tutorials, downloaded afresh into an app folder of the user's Documents
// folder ("Documents/Kestrune"), so that no file of the user's own is ever replaced.
namespace DocumentFiles {

// Thrown by download; its text is what the screens pass on.
class DocumentError : public std::runtime_error {
public:
    DocumentError();
};

// The texts of the options sheet's two document rows.
struct RowTexts {
    // The record's key of the document's address.
    QString key;
    // The console lines: first, after saving, on failure.
    QString heading;
    QString created;
    QString failure;
    // The dialog shown when the tutorial has no such document.
    QString title;
    QString text;
};
// The "Resource Guide" row's texts when `guide`, else the "Video AID" row's.
RowTexts rowTexts(bool guide);

// The folder the documents go to.
QString folder();

// The plain file name of a URL's last path segment: percent-decoded, and empty when it
// is empty or could lead elsewhere ("..", a slash or a backslash, a control character).
QString fileNameOf(const QString &url);

// Downloads `url` (http or https only) with a plain GET, without credentials or cache,
// whatever the status, and stores the body under its file name in folder(): streamed to
// a temporary file that is renamed into place, never through a symbolic link (a link of
// that name is removed first; a linked folder fails). Prints each step on the console; throws
// DocumentError on any failure, after a "createFileOfPdfUrl ERROR: " line.
QCoro::Task<QString> createFileOfPdfUrl(QString url);

} // namespace DocumentFiles
