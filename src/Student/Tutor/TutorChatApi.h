#pragma once
#include "TutorServices.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// The tutor's calls to the chat service: the request bodies exactly as they are sent, and
// the reading of the answers (the chat completion, the photo upload's reply). The screen's
// state decides what the student sees.
namespace TutorChatApi {

// The system text of photo questions.
QString formatLaTeX();
// A typed or spoken question, alone with the tutor's system text.
QByteArray textRequest(const QString &text);
// A question about an uploaded photo.
QByteArray imageRequest(const QString &query, const QString &imageUrl);

// The first choice's message content, trimmed; "No response" when the answer holds no text
// there. Throws TutorError when the answer is not a chat completion at all.
QString answerText(const QByteArray &body);

// The public address in a photo upload's reply: an http or https "url" with a host, or
// nothing (the reason is printed).
std::optional<QString> uploadedPhotoUrl(const QByteArray &body);

// What one question to the chat service came to: the answer, or (not null) the failure.
struct Outcome {
    QString answer;
    QString failure;
    // The failure was for want of a connection.
    bool connectionLost = false;
    // With a lost connection: the question may have reached the service (its request had
    // gone out), so it must not go again by itself.
    bool mayHaveArrived = false;
};

// Posts `body` and reads the answer; a status other than 200 fails with `statusPrefix`
// followed by the status.
QCoro::Task<Outcome> ask(std::shared_ptr<ChatClient> chat, QByteArray body, QString statusPrefix);

} // namespace TutorChatApi
