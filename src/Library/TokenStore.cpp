#include "TokenStore.h"

#include "Console.h"
#include "Deadline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <qt6keychain/keychain.h>

#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace TokenStore {
namespace {

const QString keyringService = QStringLiteral("kestrune-desktop");
const QString tokenKey = QStringLiteral("token");
// A keyring that takes longer than this to answer is treated as absent: sign-in and every
// request wait on it, and a missing Secret Service can otherwise stall on D-Bus.
constexpr auto keyringPatience = 300ms;

enum class Place { Keyring, File };

struct KeyringAnswer {
    QKeychain::Error error = QKeychain::NoError;
    QString errorString;
    QString text;
};

// Runs a keyring job; nullopt when it has not answered within keyringPatience.
QCoro::Task<std::optional<KeyringAnswer>> run(QKeychain::Job *job)
{
    // Connected before start(), so an answer given at once is not missed. The job deletes
    // itself once it answers, even after we stopped waiting.
    Deadline deadline(keyringPatience);
    std::optional<KeyringAnswer> answer;
    job->setAutoDelete(true);
    QObject::connect(job, &QKeychain::Job::finished, deadline.context(), [&](QKeychain::Job *finished) {
        answer = KeyringAnswer { finished->error(), finished->errorString(), {} };
        if (auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(finished))
            answer->text = reading->textData();
        deadline.finish();
    });
    job->start();
    co_await deadline.wait();
    co_return answer;
}

QString tokenFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/token");
}

std::optional<Place> &chosenPlace()
{
    static std::optional<Place> place;
    return place;
}

// Asks the keyring once; a keyring that answers, even "no such entry", is used from then on.
QCoro::Task<Place> place()
{
    if (chosenPlace())
        co_return *chosenPlace();
    auto *probe = new QKeychain::ReadPasswordJob(keyringService);
    probe->setKey(tokenKey);
    const std::optional<KeyringAnswer> answer = co_await run(probe);
    if (!chosenPlace()) {
        const bool keyring
            = answer && (answer->error == QKeychain::NoError || answer->error == QKeychain::EntryNotFound);
        chosenPlace() = keyring ? Place::Keyring : Place::File;
        Console::line(keyring
                ? QStringLiteral("Token store: system keyring")
                : QStringLiteral("Token store: file readable only by this user (%1)").arg(tokenFilePath()));
    }
    co_return *chosenPlace();
}

std::optional<QString> readFile()
{
    QFile file(tokenFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return QString::fromUtf8(file.readAll());
}

void writeFile(const QString &token)
{
    const QString path = tokenFilePath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile writes a new file (created 0600) and renames it over the old one, so the
    // token is never readable by others, not even for a moment.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(token.toUtf8()) < 0 || !file.commit())
        throw std::runtime_error(("Cannot write the token file: " + file.errorString()).toStdString());
}

} // namespace

QCoro::Task<std::optional<QString>> read()
{
    if (co_await place() == Place::File)
        co_return readFile();
    auto *job = new QKeychain::ReadPasswordJob(keyringService);
    job->setKey(tokenKey);
    const std::optional<KeyringAnswer> answer = co_await run(job);
    if (!answer || answer->error != QKeychain::NoError)
        co_return std::nullopt;
    co_return answer->text;
}

QCoro::Task<void> write(QString token)
{
    if (co_await place() == Place::File) {
        writeFile(token);
        co_return;
    }
    auto *job = new QKeychain::WritePasswordJob(keyringService);
    job->setKey(tokenKey);
    job->setTextData(token);
    const std::optional<KeyringAnswer> answer = co_await run(job);
    if (!answer)
        throw std::runtime_error("The keyring did not answer in time");
    if (answer->error != QKeychain::NoError)
        throw std::runtime_error(("The keyring refused the token: " + answer->errorString).toStdString());
}

QCoro::Task<void> remove()
{
    // Both places are cleared, so that no copy outlives a sign-out whichever was in use.
    QFile::remove(tokenFilePath());
    if (co_await place() == Place::File)
        co_return;
    auto *job = new QKeychain::DeletePasswordJob(keyringService);
    job->setKey(tokenKey);
    co_await run(job);
}

} // namespace TokenStore
