/*
 * Implements the real tutor services: an HTTP chat client, a multipart photo uploader and a
 * desktop file-dialog photo picker. Both network classes build a request, post it through
 * NetworkAccess::chatServiceManager() and hand the reply to exchange() with an ExchangeLimits made
 * of their timeouts and a byte bound of their own. The chat client lets exchange failures reach
 * its caller, while the uploader logs any failure and yields nothing. The picker opens an
 * application-modal dialog and suspends until it finishes.
 */
#include "TutorServices.h"

#include "Library/Console.h"
#include "Library/NetworkAccess.h"
#include "TutorChatApi.h"
#include "TutorExchange.h"

#include <QApplication>
#include <QCoroSignal>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace {

// A quote or a line break would end the file name parameter early; browsers escape them so.
QString escapedFileName(QString name)
{
    // Works on the copy taken by value. For example, `a"b.png` becomes `a%22b.png`, and every
    // other character passes unchanged.
    return name.replace(u'"', QStringLiteral("%22"))
        .replace(u'\r', QStringLiteral("%0D"))
        .replace(u'\n', QStringLiteral("%0A"));
}

} // namespace

HttpChatClient::HttpChatClient(QString url, QString key, TutorTimeouts timeouts)
    : m_url(std::move(url)), m_key(std::move(key)), m_timeouts(timeouts)
{
}

QCoro::Task<ChatReply> HttpChatClient::post(const QByteArray &jsonBody)
{
    QNetworkRequest request { QUrl(m_url) };
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Authorization", "Bearer " + m_key.toUtf8());
    // The answer read into memory is bounded by maxAnswerBytes.
    const ExchangeLimits limits { m_timeouts, maxAnswerBytes };
    QNetworkReply *reply = NetworkAccess::chatServiceManager().post(request, jsonBody);
    // No catch here: a TutorError thrown by exchange reaches the caller, as ChatClient::post
    // promises.
    co_return co_await exchange(reply, limits);
}

HttpImageUploader::HttpImageUploader(QString url, TutorTimeouts timeouts)
    : m_url(std::move(url)), m_timeouts(timeouts)
{
}

QCoro::Task<std::optional<QString>> HttpImageUploader::upload(const QString &filePath)
{
    // Held by unique_ptr so that an early return closes and frees it. Ownership passes to the form
    // only once the part is built.
    auto file = std::make_unique<QFile>(filePath);
    if (!file->open(QIODevice::ReadOnly)) {
        Console::line(QStringLiteral("Image upload failed: cannot read ") + filePath);
        co_return std::nullopt;
    }
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"image\"; filename=\"%1\"")
            .arg(escapedFileName(QFileInfo(filePath).fileName())));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
    part.setBodyDevice(file.get());
    // The part reads the file while the body goes out, so the file must live as long as the form.
    // Making it the form's child does that.
    file.release()->setParent(form);
    form->append(part);

    QNetworkRequest request { QUrl(m_url) };
    QNetworkReply *reply = NetworkAccess::chatServiceManager().post(request, form);
    // The multipart body must outlive the transfer, so its lifetime is tied to the reply's.
    form->setParent(reply);
    const ExchangeLimits limits { m_timeouts, maxReplyBytes };
    ChatReply answer;
    try {
        answer = co_await exchange(reply, limits);
    } catch (const TutorError &error) {
        Console::line(QStringLiteral("Image upload failed: ") + error.message());
        co_return std::nullopt;
    }
    // Any status but 200 counts as failure, even when a body came back.
    if (answer.status != 200) {
        Console::line(QStringLiteral("Image upload failed: status ") + QString::number(answer.status));
        co_return std::nullopt;
    }
    co_return TutorChatApi::uploadedPhotoUrl(answer.body);
}

QCoro::Task<std::optional<QString>> DialogImagePicker::pick()
{
    // QFileDialog is a widget and needs a QApplication. Under a plain core or GUI application the
    // picker yields nothing instead.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        Console::line(QStringLiteral("No file dialog without a widget application"));
        co_return std::nullopt;
    }
    // A QPointer, because the dialog may be destroyed while the coroutine waits; it is checked
    // again after the await.
    QPointer<QFileDialog> dialog = new QFileDialog(nullptr,
        QCoreApplication::translate("DialogImagePicker", "Choose a photo"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QCoreApplication::translate("DialogImagePicker", "Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::ApplicationModal);
    // open() returns at once, and the coroutine resumes on finished() with the dialog's result
    // code.
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    // A cancelled dialog or an empty selection both give nothing.
    if (result != QDialog::Accepted || files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}
