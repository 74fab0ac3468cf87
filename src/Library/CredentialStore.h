#pragma once
#include "RestClient.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The credentials of the signed-in user: "email", "user_id" and "role" in the preferences
// store, the token in TokenStore. A user is signed in exactly when a token is present.
namespace CredentialStore {
// "email", "user_id" or "role"; read synchronously as the preferences store is local.
std::optional<QString> preference(const QString &key);
QCoro::Task<std::optional<QString>> token();
QCoro::Task<StoredUser> user();
// Writes "token", "email", "user_id", "role" in this order, each finished before the next.
QCoro::Task<void> store(QString email, QString userId, QString token, QString role);
QCoro::Task<void> clear();
} // namespace CredentialStore
