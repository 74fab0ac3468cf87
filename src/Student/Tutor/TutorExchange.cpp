#include "TutorExchange.h"

#include "Library/Console.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QTimer>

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

void preciseSingleShot(QTimer &timer)
{
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
}

} // namespace

QCoro::Task<ChatReply> exchange(QNetworkReply *sent, ExchangeLimits limits)
{
    ReplyPtr reply(sent);
    QNetworkReply *raw = reply.get();
    const TutorTimeouts timeouts = limits.timeouts;
    QTimer watchdog;
    QTimer deadline;
    preciseSingleShot(watchdog);
    preciseSingleShot(deadline);
    QString phase;
    QString expired;
    bool bounded = false; // the deadline or the size cap ended it, not a stall
    auto arm = [&](const QString &name, std::chrono::milliseconds limit) {
        phase = name + QStringLiteral(" time-out (") + seconds(limit) + u')';
        watchdog.start(limit);
    };
    auto stop = [&](const QString &reason, bool bound) {
        if (!expired.isEmpty())
            return;
        expired = reason;
        bounded = bound;
        raw->abort();
    };
    QObject::connect(&watchdog, &QTimer::timeout, raw, [&] { stop(phase, false); });
    QObject::connect(&deadline, &QTimer::timeout, raw,
        [&] { stop(QStringLiteral("Deadline passed (") + seconds(timeouts.total) + u')', true); });
    bool writtenOut = false;
    qint64 sentSoFar = 0;
    // The send limit measures a stall: every piece of the request that goes out starts it
    // again, so a large photo on a slow line is fine as long as it keeps moving. The whole
    // request out starts the wait for the answer, and every piece of it starts that again.
    QObject::connect(raw, &QNetworkReply::uploadProgress, &watchdog, [&](qint64 bytes, qint64) {
        if (writtenOut || bytes <= sentSoFar)
            return;
        sentSoFar = bytes;
        arm(QStringLiteral("Send"), timeouts.send);
    });
    auto answerMoved = [&] {
        writtenOut = true;
        arm(QStringLiteral("Receive"), timeouts.receive);
    };
    QObject::connect(raw, &QNetworkReply::requestSent, &watchdog, answerMoved);
    auto tooLarge = [&](qint64 bytes) {
        if (bytes > limits.maxAnswerBytes)
            stop(QStringLiteral("Answer too large (over %1 bytes)").arg(limits.maxAnswerBytes), true);
    };
    QObject::connect(raw, &QNetworkReply::metaDataChanged, &watchdog, [&] {
        answerMoved();
        tooLarge(raw->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(raw, &QNetworkReply::downloadProgress, &watchdog, [&](qint64 received, qint64) {
        answerMoved();
        tooLarge(received);
    });
    arm(QStringLiteral("Connect"), timeouts.connect);
    deadline.start(timeouts.total);
    if (!raw->isFinished())
        co_await raw;
    watchdog.stop();
    deadline.stop();
    // Nothing can have reached the service when no connection was made.
    const bool connected = !phase.startsWith(QStringLiteral("Connect"));
    if (!expired.isEmpty()) {
        if (!bounded)
            throw TutorConnectionError(expired, connected);
        Console::line(QStringLiteral("Tutor exchange stopped: ") + expired);
        throw TutorError(expired);
    }
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const QNetworkReply::NetworkError code = raw->error();
        const bool refused
            = code == QNetworkReply::ConnectionRefusedError || code == QNetworkReply::HostNotFoundError;
        throw TutorConnectionError(raw->errorString(), connected && !refused);
    }
    co_return ChatReply { status.toInt(), raw->readAll() };
}
