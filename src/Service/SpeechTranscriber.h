#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

// Turns a finished utterance (a WAV file's bytes) into text with an outside service.
// Nothing when it could not: the caller keeps its own text then.
class SpeechTranscriber {
public:
    virtual ~SpeechTranscriber() = default;
    virtual QCoro::Task<std::optional<QString>> transcribe(QByteArray wav) = 0;
};

// A speech-to-text endpoint of the chat service: a multipart POST with the parts "file"
// (utterance.wav, audio/wav) and "model", the chat key as "Authorization: Bearer <key>";
// the answer's "text" is the result. Only tried while the computer is online; a failure
// is one console line (never with the key).
class HttpTranscriber : public SpeechTranscriber {
public:
    static constexpr const char *model = "whisper-1";

    HttpTranscriber(QString url, QString key, std::chrono::milliseconds timeout = std::chrono::seconds(20));
    QCoro::Task<std::optional<QString>> transcribe(QByteArray wav) override;

private:
    QString m_url;
    QString m_key;
    std::chrono::milliseconds m_timeout;
};

namespace Wav {
// A WAV file of 16 kHz mono signed 16-bit samples.
QByteArray fromPcm16kMono(const QByteArray &pcm);
} // namespace Wav
