// Where the token is kept, with a stand-in keyring that can be slow, refuse or be absent:
// a signed-in user stays signed in, a signed-out one stays signed out, across runs.
#include "AwaitTask.h"
#include "ConsoleCapture.h"
#include "FileSizeLimit.h"
#include "KilledChild.h"
#include "TestHome.h"

#include "Library/TokenStore.h"

#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;
using Operation = TokenStore::Keyring::Operation;
using Outcome = TokenStore::KeyringAnswer::Outcome;

namespace {

// A keyring in memory. Each operation answers after its delay; a refused one fails.
struct KeyringBehaviour {
    std::chrono::milliseconds delay { 0 };
    bool refuses = false;
};

using Behaviour = QMap<Operation, KeyringBehaviour>;

struct KeyringContents {
    std::optional<QString> token;
};

class FakeKeyring : public TokenStore::Keyring {
public:
    FakeKeyring(std::shared_ptr<KeyringContents> contents, Behaviour behaviour)
        : m_contents(std::move(contents)), m_behaviour(std::move(behaviour))
    {
    }

    void start(Operation operation, const QString &token, QObject *context,
        std::function<void(const TokenStore::KeyringAnswer &)> answered) override
    {
        const KeyringBehaviour behaviour = m_behaviour.value(operation);
        std::shared_ptr<KeyringContents> contents = m_contents;
        // The operation takes effect when it answers, whether or not anyone still waits.
        QTimer::singleShot(behaviour.delay, [contents, operation, token, behaviour] {
            if (behaviour.refuses)
                return;
            if (operation == Operation::Write)
                contents->token = token;
            if (operation == Operation::Remove)
                contents->token.reset();
        });
        QTimer::singleShot(behaviour.delay, context, [contents, operation, behaviour, answered] {
            TokenStore::KeyringAnswer answer;
            if (behaviour.refuses) {
                answer.error = QStringLiteral("refused");
            } else if (operation == Operation::Read && !contents->token) {
                answer.outcome = Outcome::NotFound;
            } else {
                answer.outcome = Outcome::Done;
                answer.text = contents->token.value_or(QString());
            }
            answered(answer);
        });
    }

private:
    std::shared_ptr<KeyringContents> m_contents;
    Behaviour m_behaviour;
};

const QString token = QStringLiteral("tok-store-3b9e");

QString tokenFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/token");
}

QString remembered()
{
    return QSettings(QStringLiteral("Kestrune"), QStringLiteral("kestrune-desktop"))
        .value(QStringLiteral("token_place"))
        .toString();
}

// The child process of the kill test: a run whose keyring refuses writes stores `newToken`
// in the file and dies at `step`.
int writeInChild(const QString &newToken, const QString &step)
{
    TestHome::identify();
    TokenStore::setKeyring(std::make_unique<FakeKeyring>(
        std::make_shared<KeyringContents>(), Behaviour { { Operation::Write, { 0ms, true } } }));
    KilledChild::dieAt(step);
    awaitTask(TokenStore::write(newToken));
    return 0;
}

} // namespace

Q_DECLARE_METATYPE(KeyringBehaviour)
Q_DECLARE_METATYPE(Behaviour)

class tst_TokenStore : public QObject {
    Q_OBJECT

private:
    std::shared_ptr<KeyringContents> m_keyring;

    // A new run of the app with a keyring that behaves so.
    void newRun(Behaviour behaviour = {})
    {
        TokenStore::setKeyring(std::make_unique<FakeKeyring>(m_keyring, std::move(behaviour)));
    }

    static KeyringBehaviour slow() { return { 400ms, false }; }
    static KeyringBehaviour refusing() { return { 0ms, true }; }

private slots:
    void initTestCase()
    {
        TestHome::identify();
        TokenStore::setPatience(100ms, 5s);
    }

    void init()
    {
        m_keyring = std::make_shared<KeyringContents>();
        QSettings(QStringLiteral("Kestrune"), QStringLiteral("kestrune-desktop")).remove("token_place");
        QFile::remove(tokenFile());
        newRun();
    }

    void cleanup() { TokenStore::setKeyring(nullptr); }

    void keyringKeepsTheTokenAndTheNextRunFindsIt()
    {
        ConsoleCapture console;
        awaitTask(TokenStore::write(token));
        QCOMPARE(m_keyring->token, std::optional<QString>(token));
        QVERIFY(!QFile::exists(tokenFile()));
        QCOMPARE(remembered(), QStringLiteral("keyring"));
        QCOMPARE(console.lines(), QStringList { "Token store: system keyring" });

        newRun();
        QCOMPARE(awaitTask(TokenStore::read()), std::optional<QString>(token));
    }

    // The keyring is slower than a write's patience but the token is known to be there:
    // the read waits for it rather than signing the user out.
    void slowKeyringReadStillFindsTheToken()
    {
        awaitTask(TokenStore::write(token));
        newRun({ { Operation::Read, slow() } });
        QCOMPARE(awaitTask(TokenStore::read()), std::optional<QString>(token));
    }

    // Sign-in does not fail on a keyring that is slow or refuses: the file takes the token,
    // and every later run looks there first, whatever the keyring does by then.
    void slowOrRefusingWriteGoesToTheFile_data()
    {
        QTest::addColumn<KeyringBehaviour>("write");
        QTest::newRow("slow") << slow();
        QTest::newRow("refusing") << refusing();
    }

    void slowOrRefusingWriteGoesToTheFile()
    {
        QFETCH(KeyringBehaviour, write);
        newRun({ { Operation::Write, write } });
        ConsoleCapture console;

        awaitTask(TokenStore::write(token));

        QVERIFY(QFile::exists(tokenFile()));
        QCOMPARE(remembered(), QStringLiteral("file"));
        QVERIFY(console.lines().contains(
            QStringLiteral("Token store: file readable only by this user (%1)").arg(tokenFile())));
        QCOMPARE(awaitTask(TokenStore::read()), std::optional<QString>(token));

        // Next run: the keyring answers well now, yet the token is where it was put.
        newRun();
        QCOMPARE(awaitTask(TokenStore::read()), std::optional<QString>(token));
    }

    // The disk fills up: a new token that finds no room is refused, and the one stored
    // before is still there, whole.
    void fullDiskKeepsTheStoredToken()
    {
        newRun({ { Operation::Write, refusing() } });
        awaitTask(TokenStore::write(token));
        {
            const FileSizeLimit full { rlim_t(token.size()) };
            QVERIFY_THROWS_EXCEPTION(
                std::runtime_error, awaitTask(TokenStore::write(token + QStringLiteral("-longer"))));
        }
        QCOMPARE(awaitTask(TokenStore::read()), std::optional<QString>(token));
        newRun();
        QCOMPARE(awaitTask(TokenStore::read()), std::optional<QString>(token));
    }

    // A keyring that fails to delete, or stalls, does not keep the user signed in, in
    // this run or the next; a write that stalled and landed late is removed too.
    void signOutHoldsWhateverTheKeyringDoes_data()
    {
        QTest::addColumn<Behaviour>("behaviour");
        QTest::newRow("remove refused") << Behaviour { { Operation::Remove, refusing() } };
        QTest::newRow("remove slow") << Behaviour { { Operation::Remove, slow() } };
        QTest::newRow("write landed late") << Behaviour { { Operation::Write, { 150ms, false } } };
    }

    void signOutHoldsWhateverTheKeyringDoes()
    {
        QFETCH(Behaviour, behaviour);
        newRun(behaviour);
        awaitTask(TokenStore::write(token));
        QTest::qWait(200); // a late write lands meanwhile

        awaitTask(TokenStore::remove());

        QVERIFY(!QFile::exists(tokenFile()));
        QCOMPARE(remembered(), QStringLiteral("none"));
        QCOMPARE(awaitTask(TokenStore::read()), std::nullopt);
        newRun();
        QCOMPARE(awaitTask(TokenStore::read()), std::nullopt);
        if (!behaviour.value(Operation::Remove).refuses)
            QTRY_COMPARE(m_keyring->token, std::nullopt);
    }

    // A token left by a run that kept no note is found in either place.
    void unnotedTokenIsFoundInEitherPlace()
    {
        m_keyring->token = token;
        QCOMPARE(awaitTask(TokenStore::read()), std::optional<QString>(token));
        m_keyring->token.reset();
        QCOMPARE(awaitTask(TokenStore::read()), std::nullopt);
    }

    // Signed in again while the app is killed at any step of the token's write: the next
    // run finds the old token or the new one, whole.
    void killedWhileWritingKeepsAWholeToken_data() { KilledChild::addStepRows(); }

    void killedWhileWritingKeepsAWholeToken()
    {
        QFETCH(QString, step);
        newRun({ { Operation::Write, refusing() } });
        awaitTask(TokenStore::write(token));
        const QString newToken = QStringLiteral("tok-after-kill-5d20");

        QVERIFY(KilledChild::runUntilKilled({ QStringLiteral("--write-child"), newToken, step }));

        const bool replaced = KilledChild::replacedAt(step);
        newRun();
        QCOMPARE(awaitTask(TokenStore::read()), std::optional<QString>(replaced ? newToken : token));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--write-child") == 0)
        return writeInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    tst_TokenStore test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_TokenStore.moc"
