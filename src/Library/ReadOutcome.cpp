#include "ReadOutcome.h"

#include "Console.h"
#include "FileCache.h"
#include "JsonText.h"
#include "ResponseCache.h"
#include "RestClient.h"

#include <optional>

namespace {

// The decoded body of a 200 answer when it is a JSON object or list, as every answer of the
// API is; nullopt after a console line saying what it is instead.
std::optional<QVariant> apiAnswerOf(const QByteArray &body, const QString &endpoint)
{
    if (!JsonText::looksLikeJson(body)) {
        Console::line(QStringLiteral("Response is not valid JSON (likely HTML error page)"));
        return std::nullopt;
    }
    QVariant value;
    QString error;
    if (!JsonText::decode(body, value, error)) {
        Console::line(QStringLiteral("JSON decode error: ") + error);
        return std::nullopt;
    }
    if (value.typeId() != QMetaType::QVariantMap && value.typeId() != QMetaType::QVariantList) {
        Console::line(QStringLiteral("Response not cached for ") + endpoint
            + QStringLiteral(": neither an object nor a list"));
        return std::nullopt;
    }
    return value;
}

} // namespace

ReadOutcome ReadOutcome::of(
    const LiveResponse &answer, const QString &baseUrl, const QString &endpoint, const QString &account)
{
    if (answer.status != 200) {
        Console::line(QStringLiteral("HTTP %1: %2").arg(answer.status).arg(answer.reasonPhrase));
        return { ReadOutcome::NoAnswer, {} };
    }
    // Only a JSON object or list is an answer of the API: a captive portal's page, a
    // cut-off body or a bare `true` is a failed read like a dropped connection, so the last
    // good answer is shown instead, and it is never pushed out of the store.
    const std::optional<QVariant> value = apiAnswerOf(answer.body, endpoint);
    if (!value)
        return { ReadOutcome::Failed, {} };
    // An answer that outlived a sign-out or a change of account is not filed under anyone.
    if (ResponseCache::currentAccount() == account)
        storeResponse(ResponseCache::keyFor(baseUrl, endpoint, account), endpoint, answer.body);
    else
        Console::line(QStringLiteral("Response not cached for ") + endpoint
            + QStringLiteral(": the signed-in account changed while it was on its way"));
    return { ReadOutcome::Answered, *value };
}

QFuture<void> storeResponse(const QString &key, const QString &endpoint, const QByteArray &body)
{
    FileCache &cache = FileCache::instance();
    // One continuation for both outcomes: a second one chained on it would be handed a null
    // context if the cache object goes away with the first still queued.
    return cache.putInBackground(key, body, ResponseCache::validity)
        .then(&cache, [endpoint](QFuture<void> written) {
            try {
                written.waitForFinished();
                Console::line(QStringLiteral("Response cached successfully for ") + endpoint);
            } catch (const std::exception &error) {
                Console::line(QStringLiteral("Error caching response: ") + QString::fromUtf8(error.what()));
            }
        });
}
