#pragma once
#include "RestClient.h"

#include <QCoroTask>

#include <utility>

// The rule of screens that show the server's refusal as the error notice and go on as if
// the answer held no data. Any other failure stays a failure for the screen to show.
// `Result` is an ApiResult: ok(), refused(), error(), success(value).
template<typename Result> Result noticeRefusal(Result result)
{
    if (!result.refused())
        return result;
    RestClient::error(result.error());
    return Result::success({});
}

// The same rule applied to a call on its way, for Fetch::run.
template<typename Result> QCoro::Task<Result> noticingRefusal(QCoro::Task<Result> call)
{
    Result result = co_await std::move(call);
    co_return noticeRefusal(std::move(result));
}
