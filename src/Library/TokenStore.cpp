#include "TokenStore.h"

#include "AtomicFile.h"
#include "Console.h"
#include "Deadline.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <qt6keychain/keychain.h>

#include <chrono>
#include <stdexcept>

using namespace std::chrono_literals;

namespace TokenStore {
namespace {

const QString keyringService = QStringLiteral("kestrune-desktop");
const QString tokenKey = QStringLiteral("token");
const QString placeKey = QStringLiteral("token_place");

enum class Place { Keyring, File, None };

struct Patience {
    // A write or removal that takes longer goes on without the keyring (sign-in waits on it,
    // and a missing Secret Service can otherwise stall on D-Bus).
    std::chrono::milliseconds quick = 1s;
    // A read of a token known to be in the keyring waits this long: it may first prompt
    // the user to unlock the keyring, and giving up would sign the user out.
    std::chrono::milliseconds full = 60s;
};

Patience &patience()
{
    static Patience value;
    return value;
}

// QtKeychain's jobs, each deleting itself once it answered.
class SystemKeyring : public Keyring {
public:
    void start(Operation operation, const QString &token, QObject *context,
        std::function<void(const KeyringAnswer &)> answered) override
    {
        QKeychain::Job *job = nullptr;
        switch (operation) {
        case Operation::Read:
            job = new QKeychain::ReadPasswordJob(keyringService);
            break;
        case Operation::Write: {
            auto *writing = new QKeychain::WritePasswordJob(keyringService);
            writing->setTextData(token);
            job = writing;
            break;
        }
        case Operation::Remove:
            job = new QKeychain::DeletePasswordJob(keyringService);
            break;
        }
        job->setKey(tokenKey);
        job->setAutoDelete(true);
        // Connected before start(), so an answer given at once is not missed.
        QObject::connect(job, &QKeychain::Job::finished, context, [answered](QKeychain::Job *finished) {
            KeyringAnswer answer;
            if (finished->error() == QKeychain::NoError) {
                answer.outcome = KeyringAnswer::Outcome::Done;
                if (auto *reading = qobject_cast<QKeychain::ReadPasswordJob *>(finished))
                    answer.text = reading->textData();
            } else if (finished->error() == QKeychain::EntryNotFound) {
                answer.outcome = KeyringAnswer::Outcome::NotFound;
            } else {
                answer.error = finished->errorString();
            }
            answered(answer);
        });
        job->start();
    }
};

// What this run learned; a new keyring starts afresh.
struct RunState {
    std::unique_ptr<Keyring> keyring = std::make_unique<SystemKeyring>();
    // Set once the keyring refused or stalled a write: later writes go straight to the file.
    bool keyringFailed = false;
    // A write that stalled may still land in the keyring after the file took the token.
    bool lateCopyPossible = false;
    std::optional<Place> named;
};

RunState &run()
{
    static RunState state;
    return state;
}

// Runs a keyring operation; nullopt when it has not answered within `limit`.
QCoro::Task<std::optional<KeyringAnswer>> ask(
    Keyring::Operation operation, QString token, std::chrono::milliseconds limit)
{
    Deadline deadline(limit);
    std::optional<KeyringAnswer> answer;
    run().keyring->start(
        operation, token, deadline.context(), [&answer, &deadline](const KeyringAnswer &given) {
            answer = given;
            deadline.finish();
        });
    co_await deadline.wait();
    co_return answer;
}

QString tokenFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/token");
}

QSettings preferences()
{
    return QSettings(QStringLiteral("Kestrune"), QStringLiteral("kestrune-desktop"));
}

std::optional<Place> rememberedPlace()
{
    const QString value = preferences().value(placeKey).toString();
    if (value == QLatin1String("keyring"))
        return Place::Keyring;
    if (value == QLatin1String("file"))
        return Place::File;
    if (value == QLatin1String("none"))
        return Place::None;
    return std::nullopt;
}

void remember(Place place)
{
    QSettings settings = preferences();
    settings.setValue(placeKey,
        place == Place::Keyring    ? QStringLiteral("keyring")
            : place == Place::File ? QStringLiteral("file")
                                   : QStringLiteral("none"));
    settings.sync();
    if (settings.status() != QSettings::NoError)
        Console::line(
            QStringLiteral("Token store: where the token is could not be noted in ") + settings.fileName());
}

// Names the place in use when it is first used, or differs from the last one named.
void name(Place place)
{
    if (run().named == place)
        return;
    run().named = place;
    Console::line(place == Place::Keyring
            ? QStringLiteral("Token store: system keyring")
            : QStringLiteral("Token store: file readable only by this user (%1)").arg(tokenFilePath()));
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
    // Made 0600 from the start, so the token is never readable by others, not even for a
    // moment; a failed write keeps the token stored before.
    if (const AtomicFile::Outcome written = AtomicFile::replace(path, token.toUtf8()); !written.ok())
        throw std::runtime_error(("Cannot write the token file: " + written.error).toStdString());
}

QString secondsText(std::chrono::milliseconds limit)
{
    return QString::number(limit.count() / 1000.0);
}

// The token from the keyring, waiting at most `limit`; reports why there is none.
QCoro::Task<std::optional<QString>> readKeyring(std::chrono::milliseconds limit, bool report)
{
    const std::optional<KeyringAnswer> answer = co_await ask(Keyring::Operation::Read, QString(), limit);
    if (answer && answer->outcome == KeyringAnswer::Outcome::Done) {
        name(Place::Keyring);
        co_return answer->text;
    }
    if (report && !answer)
        Console::line(QStringLiteral("Keyring: no answer within %1 s").arg(secondsText(limit)));
    else if (report && answer->outcome == KeyringAnswer::Outcome::Failed)
        Console::line(QStringLiteral("Keyring: the token could not be read: ") + answer->error);
    co_return std::nullopt;
}

} // namespace

QCoro::Task<std::optional<QString>> read()
{
    const std::optional<Place> place = rememberedPlace();
    if (place == Place::None)
        co_return std::nullopt;
    if (place == Place::Keyring) {
        if (std::optional<QString> token = co_await readKeyring(patience().full, true))
            co_return token;
        if (std::optional<QString> token = readFile()) {
            name(Place::File);
            co_return token;
        }
        co_return std::nullopt;
    }
    // The file, remembered or not; then a copy in the keyring from a run that kept no note.
    if (std::optional<QString> token = readFile()) {
        name(Place::File);
        co_return token;
    }
    if (run().keyringFailed)
        co_return std::nullopt;
    co_return co_await readKeyring(patience().quick, false);
}

QCoro::Task<void> write(QString token)
{
    if (!run().keyringFailed) {
        const std::optional<KeyringAnswer> answer
            = co_await ask(Keyring::Operation::Write, token, patience().quick);
        if (answer && answer->outcome == KeyringAnswer::Outcome::Done) {
            // No older copy stays behind in the file.
            QFile::remove(tokenFilePath());
            remember(Place::Keyring);
            name(Place::Keyring);
            co_return;
        }
        run().keyringFailed = true;
        run().lateCopyPossible = run().lateCopyPossible || !answer;
        Console::line(answer
                ? QStringLiteral("Keyring: the token could not be stored: ") + answer->error
                : QStringLiteral("Keyring: no answer within %1 s").arg(secondsText(patience().quick)));
    }
    writeFile(token);
    remember(Place::File);
    name(Place::File);
}

QCoro::Task<void> remove()
{
    // Noted first: from here on no read finds a token, whatever the keyring does below.
    const std::optional<Place> place = rememberedPlace();
    remember(Place::None);
    QFile::remove(tokenFilePath());
    // The keyring may hold a copy when it was in use, when no note says where the token was,
    // or when a write that stalled this run arrived there after all.
    if ((place == Place::File || place == Place::None) && !run().lateCopyPossible)
        co_return;
    const std::optional<KeyringAnswer> answer
        = co_await ask(Keyring::Operation::Remove, QString(), patience().quick);
    if (!answer)
        Console::line(QStringLiteral("Keyring: no answer within %1 s; the token left there is no longer used")
                          .arg(secondsText(patience().quick)));
    else if (answer->outcome == KeyringAnswer::Outcome::Failed && place == Place::Keyring)
        Console::line(QStringLiteral("Keyring: the token could not be removed (it is no longer used): ")
            + answer->error);
}

void setKeyring(std::unique_ptr<Keyring> keyring)
{
    run() = RunState();
    if (keyring)
        run().keyring = std::move(keyring);
}

void setPatience(std::chrono::milliseconds quick, std::chrono::milliseconds full)
{
    patience() = Patience { quick, full };
}

} // namespace TokenStore
