// The file cache when its index is lost: a damaged index is rebuilt and takes the saved
// files back; an index that merely cannot be opened deletes nothing, and the saved files
// are still offered for the run.
#include "ConsoleCapture.h"

#include "Library/FileCache.h"
#include "Library/FileCacheManifest.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString video = QStringLiteral("https://media.school.test/videos/algebra.mp4");
const QString answer = QStringLiteral("https://school.test/crm/api/student/my-profile");
const QByteArray videoBytes(300 * 1024, 'v');

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void removeIndex(const QString &folder)
{
    for (const char *suffix : { "", "-wal", "-shm" })
        QFile::remove(folder + QStringLiteral("/index.sqlite") + QLatin1String(suffix));
}

} // namespace

class tst_FileCacheRecovery : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    QString m_videoFile;
    QString m_answerFile;

    // A cache holding a saved video (adopted, as saves are) and a cached answer.
    void fill()
    {
        FileCache cache(m_folder.path());
        QDir().mkpath(cache.partsFolder());
        const QString part = cache.partsFolder() + QStringLiteral("/algebra.part");
        QFile file(part);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(videoBytes);
        file.close();
        m_videoFile = cache.adopt(video, part, 3600s);
        m_answerFile = cache.put(answer, "{\"status\":\"success\"}", 3600s);
    }

private slots:
    void init()
    {
        QDir(m_folder.path()).removeRecursively();
        QDir().mkpath(m_folder.path());
        fill();
    }

    // Damaged in three ways: garbage, cut to nothing, cut short. The saved video is taken
    // back, whole and under its address; the answer, which can be fetched again, is not.
    void damagedIndexTakesBackSavedFiles_data()
    {
        QTest::addColumn<int>("keptBytes");
        QTest::addColumn<bool>("garbage");
        QTest::newRow("garbage") << 8192 << true;
        QTest::newRow("cut to nothing") << 0 << false;
        QTest::newRow("cut short") << 1500 << false;
    }

    void damagedIndexTakesBackSavedFiles()
    {
        QFETCH(int, keptBytes);
        QFETCH(bool, garbage);
        {
            // The write-ahead log goes first into the main file, as at a clean close.
            FileCache closing(m_folder.path());
        }
        const QString indexPath = m_folder.filePath(QStringLiteral("index.sqlite"));
        QFile::remove(indexPath + QStringLiteral("-wal"));
        QFile::remove(indexPath + QStringLiteral("-shm"));
        if (garbage) {
            removeIndex(m_folder.path());
            QFile index(indexPath);
            QVERIFY(index.open(QIODevice::WriteOnly));
            index.write(QByteArray(keptBytes, '\x5a'));
        } else {
            QVERIFY(QFile::resize(indexPath, keptBytes));
        }

        ConsoleCapture console;
        FileCache cache(m_folder.path());
        QCOMPARE(cache.getCached(video), std::optional<QString>(m_videoFile));
        QCOMPARE(contents(m_videoFile), videoBytes);
        QCOMPARE(cache.getCached(answer), std::nullopt);
        QVERIFY(!QFile::exists(m_answerFile));
        QVERIFY2(console.has(QStringLiteral("File cache: 1 saved files taken back")),
            qPrintable(console.lines().join(u'\n')));
    }

    // The index cannot be opened at all (here: something else stands at its place). Nothing
    // is deleted, the saved video is offered for this run, and once the index is back every
    // entry is there again.
    void unreadableIndexDeletesNothing()
    {
        const QString indexPath = m_folder.filePath(QStringLiteral("index.sqlite"));
        {
            FileCache closing(m_folder.path());
        }
        QVERIFY(QFile::rename(indexPath, indexPath + QStringLiteral(".aside")));
        QVERIFY(QDir().mkdir(indexPath));
        {
            ConsoleCapture console;
            FileCache cache(m_folder.path());
            QVERIFY2(console.has(QStringLiteral("File cache index ") + indexPath
                         + QStringLiteral(" cannot be opened")),
                qPrintable(console.lines().join(u'\n')));
            QCOMPARE(cache.getCached(video), std::optional<QString>(m_videoFile));
            QVERIFY(QFile::exists(m_answerFile));
        }
        QVERIFY(QDir().rmdir(indexPath));
        QVERIFY(QFile::rename(indexPath + QStringLiteral(".aside"), indexPath));
        FileCache cache(m_folder.path());
        QCOMPARE(cache.getCached(video), std::optional<QString>(m_videoFile));
        QCOMPARE(cache.getCached(answer), std::optional<QString>(m_answerFile));
    }

    // A removed entry takes its manifest along: a later lost index brings nothing back.
    void removedEntryStaysRemoved()
    {
        {
            FileCache cache(m_folder.path());
            cache.remove(video);
        }
        QVERIFY(!QFile::exists(FileCacheManifest::pathFor(m_videoFile)));
        removeIndex(m_folder.path());
        FileCache cache(m_folder.path());
        QCOMPARE(cache.getCached(video), std::nullopt);
    }

    void manifestsFromOutside_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::newRow("written here") << FileCacheManifest { video, 10, QDateTime::currentDateTimeUtc(),
            QDateTime::currentDateTimeUtc() }
                                             .toJson()
                                      << true;
        QTest::newRow("no key") << QByteArray(R"({"size":1,"stored_at":1,"valid_until":2})") << false;
        QTest::newRow("size as text")
            << QByteArray(R"({"key":"k","size":"1","stored_at":1,"valid_until":2})") << false;
        QTest::newRow("negative size")
            << QByteArray(R"({"key":"k","size":-1,"stored_at":1,"valid_until":2})") << false;
        QTest::newRow("not JSON") << QByteArray("{\"key\":") << false;
        QTest::newRow("a list") << QByteArray("[1,2]") << false;
    }

    void manifestsFromOutside()
    {
        QFETCH(QByteArray, json);
        QTEST(FileCacheManifest::parse(json).has_value(), "valid");
    }
};

QTEST_GUILESS_MAIN(tst_FileCacheRecovery)
#include "tst_FileCacheRecovery.moc"
