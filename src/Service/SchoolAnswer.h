#pragma once
#include "ApiResult.h"
#include "Envelope.h"

#include "Library/Console.h"
#include "Library/RestClient.h"

#include <QCoreApplication>
#include <QCoroTask>

#include <functional>
#include <optional>
#include <utility>

// The failure texts that most screens show alike, in the reader's language.
namespace SchoolTexts {
inline QString unreachable()
{
    return QCoreApplication::translate(
        "SchoolTexts", "Unable to connect to server. Please check your internet connection.");
}
inline QString malformed()
{
    return QCoreApplication::translate("SchoolTexts", "Invalid response format received from server");
}
inline QString unknownError()
{
    return QCoreApplication::translate("SchoolTexts", "Unknown error occurred");
}
} // namespace SchoolTexts

// How one call of the school's API turns what came back into its result: the failure
// texts of the ends before any envelope, and what a refusal becomes.
template<typename T> struct AnswerRule {
    // No decoded answer (a status other than 200, nothing cached) or no answer at all (the
    // server could not be reached).
    QString noAnswer;
    // A decoded answer that is not an envelope.
    QString malformed;
    // The result of a refusal: see Refusal below for the usual ones; a call may also make
    // a value of it.
    std::function<ApiResult<T>(const Envelope &)> refused;
};

// The usual refusal rules: a refusal result with the text form of `data` or `message`.
namespace Refusal {
template<typename T> std::function<ApiResult<T>(const Envelope &)> withData(QString fallback)
{
    return
        [fallback](const Envelope &envelope) { return ApiResult<T>::refusal(envelope.dataText(fallback)); };
}
template<typename T> std::function<ApiResult<T>(const Envelope &)> withMessage(QString fallback)
{
    return [fallback](
               const Envelope &envelope) { return ApiResult<T>::refusal(envelope.messageText(fallback)); };
}
} // namespace Refusal

// Reads `answer` by `rule`; a succeeded envelope goes to `onSuccess` (Envelope -> ApiResult<T>).
template<typename T, typename OnSuccess>
ApiResult<T> readAnswer(const QVariant &answer, const AnswerRule<T> &rule, OnSuccess onSuccess)
{
    const Envelope envelope = Envelope::read(answer);
    switch (envelope.kind) {
    case Envelope::Kind::NoAnswer:
        return ApiResult<T>::failure(rule.noAnswer);
    case Envelope::Kind::Malformed:
        return ApiResult<T>::failure(rule.malformed);
    case Envelope::Kind::Refused:
        return rule.refused(envelope);
    case Envelope::Kind::Succeeded:
        break;
    }
    return onSuccess(envelope);
}

// The same for the answer of a call that may not have come at all (answerOrNothing).
template<typename T, typename OnSuccess>
ApiResult<T> readAnswer(const std::optional<QVariant> &answer, const AnswerRule<T> &rule, OnSuccess onSuccess)
{
    if (!answer)
        return ApiResult<T>::failure(rule.noAnswer);
    return readAnswer(*answer, rule, std::move(onSuccess));
}

// What came of a RestClient call that throws RestError on a transport failure (guestPost,
// guestGet, authPost): its decoded answer or, when there is none, whether the request may
// still have reached the school (the connection ended after it went out).
struct CallOutcome {
    std::optional<QVariant> answer;
    bool unknown = false;
};

// Waits for `call`; a failure is printed as "<what> failed: <reason>". The call is made by
// the caller and handed over, so its client outlives the wait.
inline QCoro::Task<CallOutcome> outcomeOf(QCoro::Task<QVariant> call, QString what)
{
    try {
        // Awaited apart: GCC 12 mishandles a co_await inside a braced initializer.
        QVariant answer = co_await std::move(call);
        co_return CallOutcome { std::move(answer), false };
    } catch (const RestError &error) {
        Console::line(what + QStringLiteral(" failed: ") + error.message());
        co_return CallOutcome { std::nullopt, error.outcomeUnknown() };
    }
}

// The decoded answer of such a call, or nullopt after printing why there is none.
inline QCoro::Task<std::optional<QVariant>> answerOrNothing(QCoro::Task<QVariant> call, QString what)
{
    const CallOutcome outcome = co_await outcomeOf(std::move(call), std::move(what));
    co_return outcome.answer;
}

// Reads the outcome of a write by `rule`; a lost answer is an unknown outcome with the
// rule's text for no answer.
template<typename T, typename OnSuccess>
ApiResult<T> readAnswer(const CallOutcome &outcome, const AnswerRule<T> &rule, OnSuccess onSuccess)
{
    if (outcome.unknown)
        return ApiResult<T>::unknownOutcome(rule.noAnswer);
    return readAnswer(outcome.answer, rule, std::move(onSuccess));
}
