#pragma once
#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>
#include <stdexcept>

// The outside pieces the tutor talks to, each behind a small interface so that the
// conversation can be driven in tests: the chat-completions service, the photo picker and
// the photo upload. The real ones are below; tests pass their own or point the real ones
// at a loopback server.

// Limits of one exchange with a tutor service. The connection must be up within `connect`,
// the request written within `send` after that, and the answer must keep coming: no gap of
// more than `receive` between its bytes.
struct TutorTimeouts {
    std::chrono::milliseconds connect { 6000 };
    std::chrono::milliseconds send { 6000 };
    std::chrono::milliseconds receive { 20000 };
};

// A failed exchange: no answer at all (refused, reset, timed out). Its text names the cause
// and never holds the key.
class TutorError : public std::runtime_error {
public:
    explicit TutorError(const QString &message) : std::runtime_error(message.toStdString()) { }
    QString message() const { return QString::fromUtf8(what()); }
};

struct ChatReply {
    int status = 0;
    QByteArray body;
};

// Posts one JSON body to the chat-completions endpoint with the tutor's key.
class ChatClient {
public:
    virtual ~ChatClient() = default;
    // Throws TutorError when no answer came.
    virtual QCoro::Task<ChatReply> post(const QByteArray &jsonBody) = 0;
};

// Sends a photo to the school's upload endpoint; yields its public URL, or nothing on any
// failure.
class ImageUploader {
public:
    virtual ~ImageUploader() = default;
    virtual QCoro::Task<std::optional<QString>> upload(const QString &filePath) = 0;
};

enum class ImageSource { Library, Camera };

// Lets the student choose one photo; nothing when cancelled.
class ImagePicker {
public:
    virtual ~ImagePicker() = default;
    virtual QCoro::Task<std::optional<QString>> pick(ImageSource source) = 0;
};

// The real chat client: plain HTTP(S) with "Content-Type: application/json" and
// "Authorization: Bearer <key>", no proxy, nothing logged.
class HttpChatClient : public ChatClient {
public:
    HttpChatClient(QString url, QString key, TutorTimeouts timeouts);
    QCoro::Task<ChatReply> post(const QByteArray &jsonBody) override;

private:
    QString m_url;
    QString m_key;
    TutorTimeouts m_timeouts;
};

// The real upload: a multipart POST with one file part "image" and nothing else (no school
// credentials). Only an http or https "url" in a 200 JSON answer counts.
class HttpImageUploader : public ImageUploader {
public:
    HttpImageUploader(QString url, TutorTimeouts timeouts);
    QCoro::Task<std::optional<QString>> upload(const QString &filePath) override;

private:
    QString m_url;
    TutorTimeouts m_timeouts;
};

// The real picker: the desktop's file dialog filtered to pictures for the library; the
// first camera of the machine for the camera, or a message that there is none.
class DialogImagePicker : public ImagePicker {
public:
    QCoro::Task<std::optional<QString>> pick(ImageSource source) override;
};
