#pragma once
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;

// Where the bearer token is kept: the operating system's keyring when it takes the token
// in good time, else a file only this user may read. Where it went is remembered in the
// preferences store ("token_place": "keyring", "file", or "none" after a sign-out), so
// the next run looks there first; reads fall back to the other place, and a sign-out
// clears both. The place in use is named in a console line; the token is never printed.
namespace TokenStore {

struct KeyringAnswer {
    enum class Outcome { Done, NotFound, Failed };
    Outcome outcome = Outcome::Failed;
    QString text; // the token, for a read that found it
    QString error; // why it failed
};

// The operating system's keyring, as the store uses it (replaced in tests).
class Keyring {
public:
    enum class Operation { Read, Write, Remove };
    virtual ~Keyring() = default;
    // Starts `operation` (`token` only for Write) and calls `answered` once with its
    // outcome, on the calling thread; never after `context` is destroyed.
    virtual void start(Operation operation, const QString &token, QObject *context,
        std::function<void(const KeyringAnswer &)> answered)
        = 0;
};

QCoro::Task<std::optional<QString>> read();
// Throws std::runtime_error when neither place can keep it.
QCoro::Task<void> write(QString token);
// The token is gone for the app once this returns, even when the keyring fails to delete it.
QCoro::Task<void> remove();

// Replaces the keyring (null: the system's) and forgets what this run learned, as a new run would.
void setKeyring(std::unique_ptr<Keyring> keyring);
// How long a write, a removal or a look-up without a remembered place waits for the keyring
// (`quick`), and how long a read waits when the token is known to be there (`full`: the
// keyring may first ask the user to unlock it).
void setPatience(std::chrono::milliseconds quick, std::chrono::milliseconds full);

} // namespace TokenStore
