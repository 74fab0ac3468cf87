#include "AccountApi.h"

#include "Envelope.h"
#include "Library/JsonText.h"
#include "Library/RestClient.h"

namespace AccountApi {

QCoro::Task<ApiResult<SignedInUser>> signIn(QString email, QString password)
{
    const FormFields request { { QStringLiteral("email"), email }, { QStringLiteral("password"), password },
        { QStringLiteral("env"), QStringLiteral("android") },
        { QStringLiteral("device_id"), QStringLiteral("unknown") } };
    const RestClient client;
    const QVariant answer = co_await client.guestPost(request);
    const Envelope envelope = Envelope::read(answer);
    switch (envelope.kind) {
    case Envelope::Kind::NoAnswer:
    case Envelope::Kind::Malformed:
        throw RestError(QStringLiteral("no answer to read"));
    case Envelope::Kind::Refused:
        co_return ApiResult<SignedInUser>::failure(envelope.dataText(QStringLiteral("null")));
    case Envelope::Kind::Succeeded:
        break;
    }
    const std::optional<QVariantMap> user = envelope.dataObject();
    if (!user)
        throw RestError(QStringLiteral("sign-in answer without user data"));
    co_return ApiResult<SignedInUser>::success(
        SignedInUser { JsonText::of(user->value(QStringLiteral("email"))),
            JsonText::of(user->value(QStringLiteral("user_id"))),
            JsonText::of(user->value(QStringLiteral("api_token"))),
            JsonText::of(user->value(QStringLiteral("role"))) });
}

} // namespace AccountApi
