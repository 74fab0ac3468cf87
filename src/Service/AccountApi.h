#pragma once
#include "ApiResult.h"

#include <QCoroTask>
#include <QString>

#include <chrono>

// The credentials the school hands out on sign-in, each in its text form.
struct SignedInUser {
    QString email;
    QString userId;
    QString token;
    QString role;
};

namespace AccountApi {

// POST "/sign-in" as a guest. A refusal is a refusal result with the text form of its
// `data`; no answer, an answer that is no envelope or a success without user data fail with
// a description (the sign-in screen words all of them as a connection problem).
QCoro::Task<ApiResult<SignedInUser>> signIn(QString email, QString password);

// GET "/get-grade" of the API at `apiBase` as a guest: succeeds when a school answers there,
// that is with an envelope (a refusal is an answer too); fails with a description when
// nothing or something else answers within `deadline`.
QCoro::Task<ApiResult<bool>> checkSchool(QString apiBase, std::chrono::milliseconds deadline);

} // namespace AccountApi
