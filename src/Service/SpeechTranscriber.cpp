/*
 * Sends a recorded utterance to an HTTP transcription service as a multipart form and returns the
 * trimmed text it answers. Wav wraps raw 16 kHz mono 16-bit PCM in a 44-byte WAV header.
 * transcribe never throws: when offline, on a transport error, on a status other than 200, or on
 * an answer without a "text" string, it prints why and returns nullopt.
 */
#include "SpeechTranscriber.h"

#include "Library/Connectivity.h"
#include "Library/Console.h"
#include "Library/NetworkAccess.h"

#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>

#include <memory>

namespace {

bool online()
{
    try {
        // A connectivity error counts as offline, so the upload is skipped instead of the error
        // propagating.
        return mayBeOnline(ConnectivitySource::current().connectionTypes());
    } catch (const ConnectivityError &) {
        return false;
    }
}

void appendLittleEndian(QByteArray &bytes, quint32 value, int size)
{
    // Writes the low `size` bytes, least significant first; for example 16000 with size 4 gives
    // 0x80, 0x3E, 0x00, 0x00.
    for (int i = 0; i < size; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

} // namespace

QByteArray Wav::fromPcm16kMono(const QByteArray &pcm)
{
    const quint32 rate = 16000;
    QByteArray wav;
    wav.reserve(44 + pcm.size());
    wav.append("RIFF");
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data, so one
    // second of PCM (32000 bytes) gives 32036.
    appendLittleEndian(wav, quint32(36 + pcm.size()), 4);
    wav.append("WAVEfmt ");
    appendLittleEndian(wav, 16, 4); // format chunk size
    appendLittleEndian(wav, 1, 2); // PCM
    appendLittleEndian(wav, 1, 2); // mono
    appendLittleEndian(wav, rate, 4);
    // 16000 samples a second times 2 bytes per sample gives 32000.
    appendLittleEndian(wav, rate * 2, 4); // bytes per second
    appendLittleEndian(wav, 2, 2); // bytes per frame
    appendLittleEndian(wav, 16, 2); // bits per sample
    wav.append("data");
    appendLittleEndian(wav, quint32(pcm.size()), 4);
    wav.append(pcm);
    return wav;
}

HttpTranscriber::HttpTranscriber(QString url, QString key, std::chrono::milliseconds timeout)
    : m_url(std::move(url)), m_key(std::move(key)), m_timeout(timeout)
{
}

QCoro::Task<std::optional<QString>> HttpTranscriber::transcribe(QByteArray wav)
{
    if (!online()) {
        Console::line(QStringLiteral("Transcription skipped: offline"));
        co_return std::nullopt;
    }
    auto *form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart file;
    file.setHeader(QNetworkRequest::ContentDispositionHeader,
        QStringLiteral("form-data; name=\"file\"; filename=\"utterance.wav\""));
    file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("audio/wav"));
    file.setBody(wav);
    form->append(file);
    QHttpPart modelPart;
    modelPart.setHeader(
        QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"model\""));
    modelPart.setBody(model);
    form->append(modelPart);

    QNetworkRequest request { QUrl(m_url) };
    request.setRawHeader("Authorization", "Bearer " + m_key.toUtf8());
    // A transfer that stalls this long is aborted and ends with no HTTP status.
    request.setTransferTimeout(int(m_timeout.count()));
    QPointer<QNetworkReply> reply = NetworkAccess::chatServiceManager().post(request, form);
    // The form is deleted with the reply, and owner schedules the reply's deletion on every return
    // path below.
    form->setParent(reply.data());
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(
        reply.data(), [](QNetworkReply *r) { r->deleteLater(); });
    co_await reply.data();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status attribute means no HTTP response came at all, such as on a timeout or refused
    // connection.
    if (!status.isValid()) {
        Console::line(QStringLiteral("Transcription failed: ") + reply->errorString());
        co_return std::nullopt;
    }
    if (status.toInt() != 200) {
        Console::line(QStringLiteral("Transcription failed: status ") + QString::number(status.toInt()));
        co_return std::nullopt;
    }
    // A body that is not a JSON object reads as an empty object, so it fails the check below.
    const QJsonValue text = QJsonDocument::fromJson(reply->readAll()).object().value(QStringLiteral("text"));
    if (!text.isString()) {
        Console::line(QStringLiteral("Transcription failed: the answer has no \"text\""));
        co_return std::nullopt;
    }
    co_return text.toString().trimmed();
}
