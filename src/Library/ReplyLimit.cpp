#include "ReplyLimit.h"

#include "Console.h"

#include <QNetworkReply>
#include <QTimer>

namespace {

// Kept on the reply, so that whoever reads the reply can tell a cut from a network failure.
constexpr char breachProperty[] = "kestruneLimitBreach";

void stop(QNetworkReply *reply, const QString &why)
{
    if (reply->property(breachProperty).isValid() || reply->isFinished())
        return;
    reply->setProperty(breachProperty, why);
    Console::line(why);
    reply->abort();
}

} // namespace

void ReplyLimit::watch(QNetworkReply *reply) const
{
    const QString tooLarge
        = QStringLiteral("%1 stopped: larger than %2 bytes").arg(purpose).arg(maxBodyBytes);
    const qint64 cap = maxBodyBytes;
    // The announced length, then what has arrived so far: readyRead comes with every piece,
    // also of a chunked body, while downloadProgress is throttled.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, cap, tooLarge] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > cap)
            stop(reply, tooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, cap, tooLarge] {
        if (reply->bytesAvailable() > cap)
            stop(reply, tooLarge);
    });
    if (deadline.count() > 0) {
        auto *timer = new QTimer(reply);
        timer->setSingleShot(true);
        timer->setTimerType(Qt::PreciseTimer);
        const QString tooSlow = QStringLiteral("%1 stopped: no complete answer within %2 ms")
                                    .arg(purpose)
                                    .arg(deadline.count());
        QObject::connect(timer, &QTimer::timeout, reply, [reply, tooSlow] { stop(reply, tooSlow); });
        QObject::connect(reply, &QNetworkReply::finished, timer, &QTimer::stop);
        timer->start(deadline);
    }
}

std::optional<QString> ReplyLimit::breachOf(const QNetworkReply &reply)
{
    const QVariant why = reply.property(breachProperty);
    if (!why.isValid())
        return std::nullopt;
    return why.toString();
}
