#pragma once
#include "ApiResult.h"

#include <QCoroTask>
#include <QString>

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

} // namespace AccountApi
