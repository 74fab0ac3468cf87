// The app's stores on a disk that fills up: every write that finds no room fails with a
// console line, what was stored before stays as it was and is still read, and the stores
// work again once there is room.
#include "AwaitTask.h"
#include "ConsoleCapture.h"
#include "FileSizeLimit.h"
#include "TestHome.h"

#include "Library/FileCache.h"
#include "Media/PositionStore.h"
#include "Media/SavedMediaTitles.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

const QString account = QStringLiteral("ada@example.org");
const QString video = QStringLiteral("https://media.school.test/videos/algebra.mp4");

} // namespace

class tst_StoresOnAFullDisk : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TestHome::identify(); }

    void positions()
    {
        QTemporaryDir folder;
        PositionStore store(folder.filePath(QStringLiteral("positions.sqlite")));
        store.save(account, video, 1000, 600'000);
        awaitTask(store.saved(account, video));
        {
            ConsoleCapture console;
            const FileSizeLimit full { 1 };
            store.save(account, video, 2000, 600'000);
            awaitTask(store.saved(account, video));
            QVERIFY2(
                console.has(QStringLiteral("Playback positions: ")), qPrintable(console.lines().join(u'\n')));
        }
        QCOMPARE(
            awaitTask(store.saved(account, video)), std::optional(PositionStore::Saved { 1000, 600'000 }));
        store.save(account, video, 3000, 600'000);
        QCOMPARE(
            awaitTask(store.saved(account, video)), std::optional(PositionStore::Saved { 3000, 600'000 }));
    }

    void fileCache()
    {
        QTemporaryDir folder;
        FileCache cache(folder.path());
        const QString kept = cache.put(QStringLiteral("https://school.test/a"), "first answer", 3600s);
        {
            const FileSizeLimit full { 4 };
            QVERIFY_THROWS_EXCEPTION(FileCacheError,
                cache.put(QStringLiteral("https://school.test/a"), "a longer second answer", 3600s));
        }
        QCOMPARE(cache.getCached(QStringLiteral("https://school.test/a")), std::optional<QString>(kept));
        QVERIFY(cache.put(QStringLiteral("https://school.test/b"), "later", 3600s).size() > 0);
    }

    void savedTitles()
    {
        SavedMediaTitles::remember(video, QStringLiteral("Algebra, lesson 1"));
        {
            ConsoleCapture console;
            const FileSizeLimit full { 1 };
            SavedMediaTitles::remember(video, QStringLiteral("Algebra, lesson 1, with a longer title"));
            QVERIFY(console.has(QStringLiteral("The saved media titles could not be written")));
        }
        // This run still shows the new title (it is held in memory); the file keeps the old.
        QFile file(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
            + QStringLiteral("/saved-media-titles.ini"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray onDisk = file.readAll();
        QVERIFY2(onDisk.contains("Algebra, lesson 1") && !onDisk.contains("longer"), onDisk.constData());
    }
};

QTEST_GUILESS_MAIN(tst_StoresOnAFullDisk)
#include "tst_StoresOnAFullDisk.moc"
