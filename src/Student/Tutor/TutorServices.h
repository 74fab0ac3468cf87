#pragma once
#include "Library/ReplyLimit.h"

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
// the request must keep going out (no gap of more than `send` between its pieces), and the
// answer must keep coming: no gap of more than `receive` between its bytes. However steadily
// it moves, the whole exchange ends after `total`.
struct TutorTimeouts {
    std::chrono::milliseconds connect { 6000 };
    std::chrono::milliseconds send { 6000 };
    std::chrono::milliseconds receive { 20000 };
    std::chrono::milliseconds total { 90000 };
};

// A failed exchange: no answer at all (refused, reset, timed out). Its text names the cause
// and never holds the key.
class TutorError : public std::runtime_error {
public:
    explicit TutorError(const QString &message) : std::runtime_error(message.toStdString()) { }
    QString message() const { return QString::fromUtf8(what()); }
};

// No answer for want of a connection: refused, reset, unreachable, or stalled on the way.
// Unlike a refusal or an answer past a bound, asking again later may well succeed.
class TutorConnectionError : public TutorError {
public:
    // `mayHaveArrived`: the request may have reached the service before the connection
    // failed; false only when no connection was made.
    explicit TutorConnectionError(const QString &message, bool mayHaveArrived = true)
        : TutorError(message), m_mayHaveArrived(mayHaveArrived)
    {
    }
    bool mayHaveArrived() const { return m_mayHaveArrived; }

private:
    bool m_mayHaveArrived;
};

struct ChatReply {
    int status = 0;
    QByteArray body;
};

// Posts one JSON body to the chat-completions endpoint with the tutor's key.
class ChatClient {
public:
    virtual ~ChatClient() = default;
    // Throws TutorError when no answer came (TutorConnectionError when for want of a
    // connection).
    virtual QCoro::Task<ChatReply> post(const QByteArray &jsonBody) = 0;
    // Whether the client can ask at all (the real one needs a key).
    virtual bool isSetUp() const { return true; }
};

// Sends a photo to the school's upload endpoint; yields its public URL, or nothing on any
// failure.
class ImageUploader {
public:
    virtual ~ImageUploader() = default;
    virtual QCoro::Task<std::optional<QString>> upload(const QString &filePath) = 0;
};

// Lets the student choose one saved photo; nothing when cancelled. (Camera photos are
// taken on the screen itself, with a preview.)
class ImagePicker {
public:
    virtual ~ImagePicker() = default;
    virtual QCoro::Task<std::optional<QString>> pick() = 0;
};

// The real chat client: plain HTTP(S) with "Content-Type: application/json" and
// "Authorization: Bearer <key>", no proxy, nothing logged.
class HttpChatClient : public ChatClient {
public:
    // The most of an answer read into memory.
    static constexpr qint64 maxAnswerBytes = ReplyLimit::chatAnswer;

    HttpChatClient(QString url, QString key, TutorTimeouts timeouts);
    QCoro::Task<ChatReply> post(const QByteArray &jsonBody) override;
    // False without a key (chatApiKey): every question would be refused.
    bool isSetUp() const override { return !m_key.trimmed().isEmpty(); }

private:
    QString m_url;
    QString m_key;
    TutorTimeouts m_timeouts;
};

// The real upload: a multipart POST with one file part "image" and nothing else (no school
// credentials). Only an http or https "url" in a 200 JSON answer counts.
class HttpImageUploader : public ImageUploader {
public:
    // The most of the upload's reply read into memory.
    static constexpr qint64 maxReplyBytes = ReplyLimit::uploadReply;

    HttpImageUploader(QString url, TutorTimeouts timeouts);
    QCoro::Task<std::optional<QString>> upload(const QString &filePath) override;

private:
    QString m_url;
    TutorTimeouts m_timeouts;
};

// The real picker: the desktop's file dialog filtered to pictures.
class DialogImagePicker : public ImagePicker {
public:
    QCoro::Task<std::optional<QString>> pick() override;
};
