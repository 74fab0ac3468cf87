#pragma once
#include <QString>
#include <QtGlobal>

#include <chrono>
#include <optional>

class QNetworkReply;

// What one exchange with a server may cost: the bytes of the answer held in memory and the
// time from sending to the end of the answer. Past either, the reply is aborted with a
// console line and its caller fails it like a transport error.
struct ReplyLimit {
    // Caps per purpose.
    static constexpr qint64 schoolAnswer = 8 * 1024 * 1024;
    static constexpr qint64 chatAnswer = 1024 * 1024;
    static constexpr qint64 uploadReply = 64 * 1024;

    // What the console line calls the answer ("School answer", "Chat answer"...).
    QString purpose;
    // The most bytes the body may have, announced or received.
    qint64 maxBodyBytes = schoolAnswer;
    // No deadline when zero; the managers' inactivity limit applies either way.
    std::chrono::milliseconds deadline { 0 };

    // Watches `reply` from now on. Call it right after the request is made.
    void watch(QNetworkReply *reply) const;
    // Why the watch aborted `reply`, or nullopt when it did not.
    static std::optional<QString> breachOf(const QNetworkReply &reply);
};
