// Playback positions when the app is killed (SIGKILL) while it saves them, again and again:
// the next start opens the same file, without a rebuild, and finds a position that makes
// sense for every address saved before.
#include "AwaitTask.h"
#include "ConsoleCapture.h"

#include "Media/PositionStore.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString account = QStringLiteral("ada@example.org");
const QString video = QStringLiteral("https://media.school.test/videos/algebra.mp4");

// The child process: saves the position of `video` every millisecond, as a player does,
// printing "saving" once the first save is through, until it is killed.
int saveInChild(const QString &path)
{
    PositionStore store(path);
    store.save(account, video, 1, 600'000);
    awaitTask(store.saved(account, video));
    std::printf("saving\n");
    std::fflush(stdout);
    for (qint64 position = 2;; ++position) {
        store.save(account, video, position % 600'000, 600'000);
        if (position % 64 == 0)
            awaitTask(store.saved(account, video));
    }
}

} // namespace

class tst_PositionStoreKilled : public QObject {
    Q_OBJECT

private slots:
    void killedWhileSavingKeepsTheStore_data()
    {
        QTest::addColumn<int>("afterMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("after 50 ms") << 50;
        QTest::newRow("after 300 ms") << 300;
    }

    void killedWhileSavingKeepsTheStore()
    {
        QFETCH(int, afterMs);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("playback-positions.sqlite"));
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--save-child"), path });
        QTRY_VERIFY_WITH_TIMEOUT(child.peek(64).contains("saving"), 20000);
        QTest::qWait(afterMs);
        child.kill();
        QVERIFY(child.waitForFinished(10000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        ConsoleCapture console;
        PositionStore store(path);
        const std::optional<PositionStore::Saved> saved = awaitTask(store.saved(account, video));
        QVERIFY(saved);
        QCOMPARE(saved->durationMs, 600'000);
        QVERIFY(saved->positionMs >= 0 && saved->positionMs < 600'000);
        QVERIFY2(console.lines().isEmpty(), qPrintable(console.lines().join(u'\n')));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--save-child") == 0)
        return saveInChild(QString::fromLocal8Bit(argv[2]));
    tst_PositionStoreKilled test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_PositionStoreKilled.moc"
