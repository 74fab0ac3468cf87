/*
 * Downloads a tutorial's document from an http or https address into a folder under the user's
 * Documents location. rowTexts supplies the fixed and translated texts for either the
 * resource-guide or the video-aid row. fileNameOf takes a file name from the address's last path
 * segment, refusing anything that could leave the folder. createFileOfPdfUrl streams the reply
 * into a QSaveFile, commits it only once complete and logs each step to the console. Any failure
 * in it ends as one DocumentError.
 */
#include "DocumentFiles.h"

#include "Library/Console.h"
#include "Library/NetworkAccess.h"
#include "Library/WebUrl.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>

namespace DocumentFiles {

namespace {

// Deleter for unique_ptr that defers deletion to the event loop, so the reply goes on every exit,
// a throw included.
struct DeleteLater {
    void operator()(QObject *object) const { object->deleteLater(); }
};

// Thrown only inside createFileOfPdfUrl and caught there with every other std::exception.
class StepError : public std::runtime_error {
public:
    explicit StepError(const QString &message) : std::runtime_error(message.toStdString()) { }
};

void say(const QString &text)
{
    Console::line(QStringLiteral("createFileOfPdfUrl: ") + text);
}

} // namespace

DocumentError::DocumentError()
    : std::runtime_error(
        QCoreApplication::translate("DocumentFiles", "Error parsing asset file!").toStdString())
{
}

RowTexts rowTexts(bool guide)
{
    // True selects the "resource_guide" texts and false the "document_url" ones. Only the last two
    // texts of each are translated.
    if (guide)
        return { QStringLiteral("resource_guide"), QStringLiteral("=== RESOURCE GUIDE ==="),
            QStringLiteral("Resource Guide file created: "), QStringLiteral("Error with Resource Guide: "),
            QCoreApplication::translate("DocumentFiles", "Resource Guide"),
            QCoreApplication::translate("DocumentFiles",
                "The resource guide is not available for this tutorial at this time. Please check back later "
                "or "
                "contact support if you need assistance.") };
    return { QStringLiteral("document_url"), QStringLiteral("=== VIDEO AID ==="),
        QStringLiteral("Video AID file created: "), QStringLiteral("Error with Video AID: "),
        QCoreApplication::translate("DocumentFiles", "Video AID"),
        QCoreApplication::translate("DocumentFiles",
            "Supplementary materials are not available for this tutorial at this time. Please check back "
            "later "
            "or contact support if you believe this is an error.") };
}

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QStringLiteral("/Kestrune");
}

QString fileNameOf(const QString &url)
{
    const QString path = QUrl(url).path(QUrl::FullyEncoded);
    const QString segment = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QUrl::fromPercentEncoding(segment.toUtf8());
    // The check runs after decoding, so an encoded "%2F" becomes '/' and is refused. Any name
    // containing "..", even "a..b.pdf", is refused too.
    if (name.isEmpty() || name == QLatin1String(".") || name.contains(QLatin1String(".."))
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return {};
    for (const QChar c : name)
        if (c.category() == QChar::Other_Control)
            return {};
    return name;
}

QCoro::Task<QString> createFileOfPdfUrl(QString url)
{
    try {
        say(QStringLiteral("Starting download from: ") + url);
        const QUrl address = WebUrl::fromRecord(url);
        if (!address.isValid())
            throw StepError(QStringLiteral("Only http and https documents can be opened: ") + url);
        const QString name = fileNameOf(url);
        say(QStringLiteral("Filename: ") + name);
        if (name.isEmpty())
            throw StepError(QStringLiteral("The document's address names no file"));

        QNetworkRequest request(address);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // The request goes out before the folder checks, so if one of them throws, the reply is
        // dropped through DeleteLater.
        const std::unique_ptr<QNetworkReply, DeleteLater> reply(NetworkAccess::manager().get(request));
        say(QStringLiteral("Request sent"));

        if (!QDir().mkpath(folder()))
            throw StepError(QStringLiteral("Cannot make the folder ") + folder());
        const QString path = folder() + QLatin1Char('/') + name;
        // A link planted in the folder would have the document written over whatever it
        // points to (QSaveFile follows links): the folder must be real and a link goes.
        if (QFileInfo(folder()).isSymLink())
            throw StepError(QStringLiteral("The folder %1 is a symbolic link").arg(folder()));
        // Removing a planted link lets QSaveFile create a regular file in its place.
        if (QFileInfo(path).isSymLink() && !QFile::remove(path))
            throw StepError(QStringLiteral("Cannot remove the symbolic link ") + path);
        // Written beside the target and renamed over it only when complete.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw StepError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        bool writeFailed = false;
        bool announced = false;
        // Logs the status once, then copies whatever is buffered in chunks of up to 256 KiB. A
        // short write sets the flag and aborts the reply, which ends the transfer.
        const auto drain = [&] {
            if (!announced) {
                announced = true;
                say(QStringLiteral("Response received, status: ")
                    + QString::number(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()));
            }
            while (!writeFailed && reply->bytesAvailable() > 0) {
                const QByteArray chunk = reply->read(256 * 1024);
                if (file.write(chunk) != chunk.size()) {
                    writeFailed = true;
                    reply->abort();
                }
            }
        };
        QObject::connect(reply.get(), &QNetworkReply::readyRead, reply.get(), drain);
        // When the headers arrive with a status, the status line is logged and any early bytes are
        // drained.
        QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, reply.get(), [&] {
            if (!announced && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
                drain();
        });
        co_await reply.get();
        if (writeFailed)
            throw StepError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        // An error status still carries a body, which is kept; only a failed transfer fails.
        const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
        const int code = reply->error();
        // These two ranges are Qt's errors for 4xx and 5xx statuses. A 404 page with a status is
        // saved and its path returned, while a failed connection or timeout throws.
        const bool statusError
            = (code >= QNetworkReply::ContentAccessDenied && code <= QNetworkReply::UnknownContentError)
            || (code >= QNetworkReply::InternalServerError && code <= QNetworkReply::UnknownServerError);
        if (code != QNetworkReply::NoError && !(answered && statusError))
            throw StepError(reply->errorString());
        // A last drain collects any bytes still buffered after the reply finished.
        drain();
        say(QStringLiteral("Downloaded ") + QString::number(file.pos()) + QStringLiteral(" bytes"));
        say(QStringLiteral("Saving to: ") + path);
        // If the commit fails, any earlier file at the path stays as it was.
        if (!file.commit())
            throw StepError(QStringLiteral("Cannot write %1: %2").arg(path, file.errorString()));
        say(QStringLiteral("File saved successfully"));
        co_return path;
    } catch (const std::exception &error) {
        Console::line(QStringLiteral("createFileOfPdfUrl ERROR: ") + QString::fromUtf8(error.what()));
    }
    throw DocumentError();
}

} // namespace DocumentFiles
