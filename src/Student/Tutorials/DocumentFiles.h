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
    DocumentError() : std::runtime_error("Error parsing asset file!") { }
};

// The folder the documents go to.
QString folder();

// The plain file name of a URL's last path segment: percent-decoded, and empty when it
// is empty or could lead elsewhere ("..", a slash or a backslash, a control character).
QString fileNameOf(const QString &url);

// Downloads `url` (http or https only) with a plain GET, without credentials or cache,
// whatever the status, and stores the body under its file name in folder(): streamed to
// a temporary file that is renamed into place. Prints each step on the console; throws
// DocumentError on any failure, after a "createFileOfPdfUrl ERROR: " line.
QCoro::Task<QString> createFileOfPdfUrl(QString url);

} // namespace DocumentFiles
