#pragma once
#include <QCoroTask>
#include <QString>

#include <optional>

// Where the bearer token is kept: the operating system's keyring when one answers
// quickly, else a file only this user may read. The choice is made on first use, once
// per run, and named in one console line. The token itself is never printed.
namespace TokenStore {
QCoro::Task<std::optional<QString>> read();
// Throws std::runtime_error when neither store can keep it.
QCoro::Task<void> write(QString token);
QCoro::Task<void> remove();
} // namespace TokenStore
