#include "TutorServices.h"

#include "Library/Console.h"
#include "Library/NetworkAccess.h"
#include "Library/Notices.h"

#include <QApplication>
#include <QCamera>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QImageCapture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

struct ReplyDeleter {
    void operator()(QNetworkReply *reply) const { reply->deleteLater(); }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

QString seconds(std::chrono::milliseconds limit)
{
    return QString::number(double(limit.count()) / 1000.0) + QStringLiteral(" s");
}

// Waits for a reply under the time-outs; throws TutorError when no status came back.
QCoro::Task<ChatReply> exchange(QNetworkReply *sent, TutorTimeouts timeouts)
{
    ReplyPtr reply(sent);
    QNetworkReply *raw = reply.get();
    QTimer watchdog;
    watchdog.setSingleShot(true);
    watchdog.setTimerType(Qt::PreciseTimer);
    QString phase;
    QString expired;
    auto arm = [&](const QString &name, std::chrono::milliseconds limit) {
        phase = name + QStringLiteral(" time-out (") + seconds(limit) + u')';
        watchdog.start(limit);
    };
    bool connected = false;
    bool writtenOut = false;
    QObject::connect(&watchdog, &QTimer::timeout, raw, [&] {
        expired = phase;
        raw->abort();
    });
    // Bytes going out mean the connection is up; the whole request out starts the wait for
    // the answer, and every piece of it starts that wait again.
    QObject::connect(raw, &QNetworkReply::uploadProgress, &watchdog, [&](qint64 bytes, qint64) {
        if (!connected && bytes > 0 && !writtenOut) {
            connected = true;
            arm(QStringLiteral("Send"), timeouts.send);
        }
    });
    QObject::connect(raw, &QNetworkReply::requestSent, &watchdog, [&] {
        connected = true;
        writtenOut = true;
        arm(QStringLiteral("Receive"), timeouts.receive);
    });
    auto answerMoved = [&] {
        connected = true;
        writtenOut = true;
        arm(QStringLiteral("Receive"), timeouts.receive);
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, &watchdog, answerMoved);
    QObject::connect(raw, &QNetworkReply::downloadProgress, &watchdog, answerMoved);
    arm(QStringLiteral("Connect"), timeouts.connect);
    if (!raw->isFinished())
        co_await raw;
    watchdog.stop();
    if (!expired.isEmpty())
        throw TutorError(expired);
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        throw TutorError(raw->errorString());
    co_return ChatReply { status.toInt(), raw->readAll() };
}

// A quote or a line break would end the file name parameter early; browsers escape them so.
QString escapedFileName(QString name)
{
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
    const TutorTimeouts timeouts = m_timeouts;
    QNetworkReply *reply = NetworkAccess::chatServiceManager().post(request, jsonBody);
    co_return co_await exchange(reply, timeouts);
}

HttpImageUploader::HttpImageUploader(QString url, TutorTimeouts timeouts)
    : m_url(std::move(url)), m_timeouts(timeouts)
{
}

QCoro::Task<std::optional<QString>> HttpImageUploader::upload(const QString &filePath)
{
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
    file.release()->setParent(form);
    form->append(part);

    QNetworkRequest request { QUrl(m_url) };
    QNetworkReply *reply = NetworkAccess::chatServiceManager().post(request, form);
    form->setParent(reply);
    const TutorTimeouts timeouts = m_timeouts;
    ChatReply answer;
    try {
        answer = co_await exchange(reply, timeouts);
    } catch (const TutorError &error) {
        Console::line(QStringLiteral("Image upload failed: ") + error.message());
        co_return std::nullopt;
    }
    if (answer.status != 200) {
        Console::line(QStringLiteral("Image upload failed: status ") + QString::number(answer.status));
        co_return std::nullopt;
    }
    const QJsonValue url = QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("url"));
    if (!url.isString()) {
        Console::line(QStringLiteral("Image upload failed: the answer has no \"url\""));
        co_return std::nullopt;
    }
    // The URL is shown as a picture later: only a web address may come back.
    const QUrl link(url.toString(), QUrl::StrictMode);
    if (!link.isValid() || (link.scheme() != QLatin1String("http") && link.scheme() != QLatin1String("https"))
        || link.host().isEmpty()) {
        Console::line(QStringLiteral("Image upload failed: the answer's \"url\" is not a web address"));
        co_return std::nullopt;
    }
    co_return url.toString();
}

namespace {

QCoro::Task<std::optional<QString>> pickFromLibrary()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        Console::line(QStringLiteral("No file dialog without a widget application"));
        co_return std::nullopt;
    }
    QPointer<QFileDialog> dialog = new QFileDialog(nullptr, QStringLiteral("Choose a photo"),
        QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
        QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.webp)"));
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    dialog->deleteLater();
    if (result != QDialog::Accepted || files.isEmpty())
        co_return std::nullopt;
    co_return files.first();
}

QCoro::Task<std::optional<QString>> takePhoto()
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (cameras.isEmpty()) {
        Notices::error(QStringLiteral("No camera was found on this computer."));
        co_return std::nullopt;
    }
    // The rear camera when the machine tells, else the default one.
    QCameraDevice device = QMediaDevices::defaultVideoInput();
    for (const QCameraDevice &camera : cameras)
        if (camera.position() == QCameraDevice::BackFace)
            device = camera;
    QCamera camera(device);
    QImageCapture capture;
    QMediaCaptureSession session;
    session.setCamera(&camera);
    session.setImageCapture(&capture);
    camera.start();
    QTimer limit;
    limit.setSingleShot(true);
    limit.start(std::chrono::seconds(10));
    QString saved;
    bool failed = false;
    QObject::connect(&capture, &QImageCapture::imageSaved, &limit, [&](int, const QString &path) {
        saved = path;
        limit.start(0);
    });
    QObject::connect(&capture, &QImageCapture::errorOccurred, &limit, [&] {
        failed = true;
        limit.start(0);
    });
    QObject::connect(&capture, &QImageCapture::readyForCaptureChanged, &limit, [&](bool ready) {
        if (ready)
            capture.captureToFile(QDir::temp().filePath(QStringLiteral("kestrune-photo.jpg")));
    });
    if (capture.isReadyForCapture())
        capture.captureToFile(QDir::temp().filePath(QStringLiteral("kestrune-photo.jpg")));
    co_await qCoro(limit).waitForTimeout();
    camera.stop();
    if (failed || saved.isEmpty()) {
        Notices::error(QStringLiteral("The camera could not take a photo."));
        co_return std::nullopt;
    }
    co_return saved;
}

} // namespace

QCoro::Task<std::optional<QString>> DialogImagePicker::pick(ImageSource source)
{
    if (source == ImageSource::Camera)
        return takePhoto();
    return pickFromLibrary();
}
