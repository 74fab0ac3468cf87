/*
 * Both calls build a RestClient, await its answer through answerOrNothing under a label, and hand
 * the result to readAnswer with an AnswerRule giving the texts for no answer and a non-envelope,
 * plus what a refused envelope becomes.
 */
#include "AccountApi.h"

#include "Library/JsonText.h"
#include "Library/RestClient.h"
#include "SchoolAnswer.h"

namespace AccountApi {

QCoro::Task<ApiResult<SignedInUser>> signIn(QString email, QString password)
{
    using Result = ApiResult<SignedInUser>;
    // Every sign-in also sends a fixed env and device_id.
    const FormFields request { { QStringLiteral("email"), email }, { QStringLiteral("password"), password },
        { QStringLiteral("env"), QStringLiteral("android") },
        { QStringLiteral("device_id"), QStringLiteral("unknown") } };
    const RestClient client;
    QCoro::Task<QVariant> call = client.guestPost(request);
    const std::optional<QVariant> answer
        = co_await answerOrNothing(std::move(call), QStringLiteral("Sign-in"));
    const AnswerRule<SignedInUser> rule { QStringLiteral("no answer to read"),
        QStringLiteral("the answer is not an envelope"),
        Refusal::withData<SignedInUser>(QStringLiteral("null")) };
    co_return readAnswer(answer, rule, [](const Envelope &envelope) {
        // A data field that is no JSON object, null included, fails the sign-in.
        const std::optional<QVariantMap> user = envelope.dataObject();
        if (!user)
            return Result::failure(QStringLiteral("sign-in answer without user data"));
        return Result::success(SignedInUser { JsonText::of(user->value(QStringLiteral("email"))),
            JsonText::of(user->value(QStringLiteral("user_id"))),
            JsonText::of(user->value(QStringLiteral("api_token"))),
            JsonText::of(user->value(QStringLiteral("role"))) });
    });
}

QCoro::Task<ApiResult<bool>> checkSchool(QString apiBase, std::chrono::milliseconds deadline)
{
    using Result = ApiResult<bool>;
    // The deadline makes a host that never answers fail within it.
    const RestClient client = RestClient(apiBase).withDeadline(deadline);
    QCoro::Task<QVariant> call = client.guestGet();
    const std::optional<QVariant> answer
        = co_await answerOrNothing(std::move(call), QStringLiteral("School check"));
    const AnswerRule<bool> rule { QStringLiteral("no answer to read"),
        QStringLiteral("the answer is not an envelope"),
        [](const Envelope &) { return Result::success(true); } };
    // Both a refusal and a success map to true: for this check only ok() matters, and any envelope
    // counts as a school.
    co_return readAnswer(answer, rule, [](const Envelope &) { return Result::success(true); });
}

} // namespace AccountApi
