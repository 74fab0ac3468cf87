#pragma once
#include "RestClient.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

#include <optional>

// The credentials of the signed-in user: "email", "user_id" and "role" in the preferences
// store, the token in TokenStore. A user is signed in exactly when a token is present.
namespace CredentialStore {
// "email", "user_id" or "role"; read synchronously as the preferences store is local.
std::optional<QString> preference(const QString &key);
// The token, when it was issued by the school address configured now; a token of another
// school signs the user out (SessionEnd) and gives nullopt.
QCoro::Task<std::optional<QString>> token();
// The token for a request to `url`: nullopt unless `url` is on the origin that issued it.
QCoro::Task<std::optional<QString>> tokenFor(QUrl url);
QCoro::Task<StoredUser> user();
// Writes "token", "email", "user_id", "role" in this order, each finished before the next;
// the token is tied to the origin of the configured school address ("token_origin").
QCoro::Task<void> store(QString email, QString userId, QString token, QString role);
QCoro::Task<void> clear();
} // namespace CredentialStore
