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

// POST "/sign-in" as a guest. A refusal fails with the text form of its `data`; no
// answer, an answer that is no envelope or a success without user data throw RestError.
QCoro::Task<ApiResult<SignedInUser>> signIn(QString email, QString password);

} // namespace AccountApi
