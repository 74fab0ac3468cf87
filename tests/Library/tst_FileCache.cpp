/*
 * Exercises FileCache in a temporary folder, with a TestHttpServer and a clock that init fixes and
 * the tests move forward by hand. makeCache gives every cache this clock, so validity, 30 days of
 * disuse and week-old parts are checked by changing m_now instead of waiting. Downloads are
 * awaited through settle, which turns a FileCacheError into an Outcome value. storedFiles lists
 * the folder without its index to show that no file was left behind. printedBy redirects the
 * process's standard output into a temporary file to capture what opening a damaged index prints.
 */
#include "AwaitTask.h"
#include "Library/FileCache.h"
#include "TestHttpServer.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// How a download ended: its file, or the message of its FileCacheError.
struct Outcome {
    QString file;
    QString error;
};

// Only FileCacheError becomes an Outcome. Any other exception from the task still reaches the
// test.
QCoro::Task<Outcome> settle(QCoro::Task<QString> task)
{
    // Errors become values, so that a test can compare them.
    try {
        // Awaited on its own line: GCC 12 mishandles co_await inside a braced initialiser.
        const QString file = co_await std::move(task);
        co_return Outcome { file, {} };
    } catch (const FileCacheError &error) {
        co_return Outcome { {}, error.message() };
    }
}

// Blocks in awaitTask until the settled task ends. Errors never throw here; they come back in
// Outcome::error.
Outcome wait(QCoro::Task<QString> task)
{
    return awaitTask(settle(std::move(task)));
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What Console::line printed to standard output while `action` ran.
QString printedBy(const std::function<void()> &action)
{
    QTemporaryFile capture;
    // If the capture file cannot be opened, the action is not run at all and the result is empty.
    if (!capture.open())
        return {};
    // stdout is flushed before and after the action so bytes buffered by the C library land on the
    // right descriptor. dup keeps the real stdout so that dup2 can put it back.
    std::fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    dup2(capture.handle(), STDOUT_FILENO);
    action();
    std::fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(saved);
    // After dup2 the file offset is shared with stdout, and the writes left it at the end, so the
    // capture is reread from its start.
    capture.seek(0);
    return QString::fromUtf8(capture.readAll());
}

} // namespace

class tst_FileCache : public QObject {
    Q_OBJECT

private slots:
    void init();
    void validityFrom_data();
    void validityFrom();
    void putGetAndRemove();
    void rowWithoutFileIsNoEntry();
    void backgroundWritesAreReadInOrder_data();
    void backgroundWritesAreReadInOrder();
    void closingCacheFinishesBackgroundWrites();
    void getOrFetchRefetchesAfterValidity();
    void failedDownloadLeavesNothing_data();
    void failedDownloadLeavesNothing();
    void evictsLeastRecentlyUsedBeyondLimit();
    void removesEntriesUnusedFor30Days();
    void corruptIndexIsRebuilt();
    void aFileOfAnotherSizeIsNoEntry();
    void partsUntouchedForAWeekAreRemoved();
    void bigDownloadStreamsWithProgress();
    void closingCacheEndsDownload();

private:
    std::unique_ptr<FileCache> makeCache();
    // The files in the cache folder other than its index.
    QStringList storedFiles() const;

    // init recreates these before every test, so each test starts with an empty folder, a fresh
    // server and the same clock.
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TestHttpServer> m_server;
    // The time that every cache from makeCache reads. Tests move it forward to age entries and
    // parts.
    QDateTime m_now;
};

void tst_FileCache::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    m_server = std::make_unique<TestHttpServer>();
    // A fixed UTC instant, so the ages in the tests do not depend on when they run.
    m_now = QDateTime(QDate(2024, 3, 1), QTime(9, 0), Qt::UTC);
}

std::unique_ptr<FileCache> tst_FileCache::makeCache()
{
    auto cache = std::make_unique<FileCache>(m_folder->path());
    // The lambda reads m_now on every call, so later changes to m_now reach a cache that already
    // exists.
    cache->setClock([this] { return m_now; });
    return cache;
}

QStringList tst_FileCache::storedFiles() const
{
    QStringList files = QDir(m_folder->path()).entryList(QDir::Files | QDir::Hidden);
    // Matching the prefix also drops the index's -wal and -shm companion files.
    files.removeIf([](const QString &name) { return name.startsWith(QLatin1String("index.sqlite")); });
    return files;
}

void tst_FileCache::validityFrom_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<qint64>("seconds");
    // When there is no usable max-age, the validity is one week: 604800 seconds.
    const qint64 week = 7 * 24 * 3600;
    QTest::newRow("max-age") << QByteArray("max-age=60") << qint64(60);
    QTest::newRow("absent") << QByteArray() << week;
    QTest::newRow("no-cache") << QByteArray("no-cache") << qint64(0);
    // The later of max-age and no-cache wins: no-cache followed by max-age=300 gives 300, and the
    // reverse order gives 0.
    QTest::newRow("no-cache then max-age") << QByteArray("no-cache, max-age=300") << qint64(300);
    QTest::newRow("max-age then no-cache") << QByteArray("max-age=300, no-cache") << qint64(0);
    QTest::newRow("max-age=0") << QByteArray("public, max-age=0") << qint64(0);
    QTest::newRow("case and spaces") << QByteArray(" Public , MAX-AGE=120 ") << qint64(120);
    // A max-age that is not a number, or is negative, counts as absent, so the week applies.
    QTest::newRow("garbage number") << QByteArray("max-age=soon") << week;
    QTest::newRow("negative") << QByteArray("max-age=-5") << week;
    QTest::newRow("unrelated directives") << QByteArray("private, must-revalidate") << week;
}

void tst_FileCache::validityFrom()
{
    QFETCH(QByteArray, header);
    QFETCH(qint64, seconds);
    QCOMPARE(FileCache::validityFrom(header).count(), seconds);
}

void tst_FileCache::putGetAndRemove()
{
    auto cache = makeCache();
    QCOMPARE(cache->getCached(QStringLiteral("https://school.test/a")), std::nullopt);

    const QString first = cache->put(QStringLiteral("https://school.test/a"), "one", 60s);
    QCOMPARE(cache->getCached(QStringLiteral("https://school.test/a")), first);
    QCOMPARE(contents(first), QByteArray("one"));
    // The stored file's name does not contain the host from the key.
    QVERIFY(!first.contains(QLatin1String("school.test")));

    // A second put under the same key replaces the entry: the first file is deleted and the new
    // content is returned.
    const QString second = cache->put(QStringLiteral("https://school.test/a"), "two", 60s);
    QCOMPARE(contents(*cache->getCached(QStringLiteral("https://school.test/a"))), QByteArray("two"));
    QVERIFY(!QFile::exists(first));

    cache->remove(QStringLiteral("https://school.test/a"));
    QCOMPARE(cache->getCached(QStringLiteral("https://school.test/a")), std::nullopt);
    QVERIFY(!QFile::exists(second));
    // remove deletes the file as well as the row, so nothing is left besides the index.
    QVERIFY(storedFiles().isEmpty());
}

void tst_FileCache::rowWithoutFileIsNoEntry()
{
    auto cache = makeCache();
    // An index row whose file has been deleted is reported as no entry.
    QFile::remove(cache->put(QStringLiteral("https://school.test/gone"), "x", 60s));
    QCOMPARE(cache->getCached(QStringLiteral("https://school.test/gone")), std::nullopt);
}

void tst_FileCache::backgroundWritesAreReadInOrder_data()
{
    QTest::addColumn<QString>("read");
    QTest::newRow("getOrFetch") << QStringLiteral("getOrFetch");
    QTest::newRow("getValid") << QStringLiteral("getValid");
    QTest::newRow("getCached") << QStringLiteral("getCached");
}

// A read made while writes of its key are still on the writer thread sees the last of them.
void tst_FileCache::backgroundWritesAreReadInOrder()
{
    QFETCH(QString, read);
    auto cache = makeCache();
    const QString key = QStringLiteral("https://school.test/list");
    // Both writes are queued without waiting on their futures.
    const QFuture<void> first = cache->putInBackground(key, "one", 60s);
    const QFuture<void> second = cache->putInBackground(key, "two", 60s);

    std::optional<QString> file;
    // Each row reads through a different method. Every one must wait for the queued writes, return
    // the second write, leave a single file and never contact the server.
    if (read == QLatin1String("getOrFetch"))
        file = wait(cache->getOrFetch(key)).file;
    else if (read == QLatin1String("getValid"))
        file = cache->getValid(key);
    else
        file = cache->getCached(key);

    QVERIFY(file.has_value());
    QCOMPARE(contents(*file), QByteArray("two"));
    QVERIFY(first.isFinished() && second.isFinished());
    QCOMPARE(storedFiles(), QStringList { QFileInfo(*file).fileName() });
    QVERIFY(m_server->requests().isEmpty());
}

void tst_FileCache::closingCacheFinishesBackgroundWrites()
{
    const QString key = QStringLiteral("https://school.test/profile");
    // The temporary cache is destroyed at the end of this statement without its future being
    // awaited. Its destruction must finish the write so that the next cache finds it.
    makeCache()->putInBackground(key, "kept", 60s);
    const std::optional<QString> file = makeCache()->getValid(key);
    QVERIFY(file.has_value());
    QCOMPARE(contents(*file), QByteArray("kept"));
}

void tst_FileCache::getOrFetchRefetchesAfterValidity()
{
    ScriptedResponse first;
    // max-age=60 makes each fetched copy valid for 60 seconds of the test clock.
    first.headers = { { "Cache-Control", "max-age=60" } };
    first.body = "version one";
    ScriptedResponse second = first;
    second.body = "version two";
    m_server->respondInTurn(QStringLiteral("/doc.pdf"), { first, second });
    const QString key = m_server->url(QStringLiteral("/doc.pdf"));
    auto cache = makeCache();

    const Outcome fetched = wait(cache->getOrFetch(key));
    QCOMPARE(fetched.error, QString());
    QCOMPARE(contents(fetched.file), QByteArray("version one"));
    QVERIFY(fetched.file.endsWith(QLatin1String(".pdf")));
    QVERIFY(!m_server->requests().first().hasHeader("Authorization"));

    // Within its validity, a second getOrFetch returns the same file without another request.
    QCOMPARE(wait(cache->getOrFetch(key)).file, fetched.file);
    QCOMPARE(m_server->requestCount(), 1);

    // 61 seconds later the entry is stale. getCached still returns it, but getOrFetch fetches
    // again and gets the second scripted response.
    m_now = m_now.addSecs(61);
    QCOMPARE(cache->getCached(key), fetched.file);
    const Outcome refetched = wait(cache->getOrFetch(key));
    QCOMPARE(contents(refetched.file), QByteArray("version two"));
    QCOMPARE(m_server->requestCount(), 2);
}

void tst_FileCache::failedDownloadLeavesNothing_data()
{
    QTest::addColumn<ScriptedResponse>("response");
    ScriptedResponse missing;
    missing.status = 404;
    missing.body = "not here";
    ScriptedResponse failing = missing;
    failing.status = 500;
    ScriptedResponse dropped;
    dropped.body = QByteArray(64 * 1024, 'v');
    dropped.drop = ScriptedResponse::Drop::BeforeHeaders;
    ScriptedResponse cut = dropped;
    cut.drop = ScriptedResponse::Drop::MidBody;
    QTest::newRow("404") << missing;
    QTest::newRow("500") << failing;
    QTest::newRow("dropped before headers") << dropped;
    QTest::newRow("dropped mid-body") << cut;
}

void tst_FileCache::failedDownloadLeavesNothing()
{
    QFETCH(ScriptedResponse, response);
    m_server->respond(QStringLiteral("/video.mp4"), response);
    const QString key = m_server->url(QStringLiteral("/video.mp4"));
    auto cache = makeCache();

    const Outcome outcome = wait(cache->getOrFetch(key));
    // If a download unexpectedly succeeded, the failure message shows its file path.
    QVERIFY2(!outcome.error.isEmpty(), qPrintable(outcome.file));
    QCOMPARE(cache->getCached(key), std::nullopt);
    // None of the four failures may leave a partial file in the folder.
    QCOMPARE(storedFiles(), QStringList());
}

void tst_FileCache::evictsLeastRecentlyUsedBeyondLimit()
{
    auto cache = makeCache();
    QStringList files;
    // maxEntries + 1 entries are put one second apart, so entry 0 is the oldest and the limit is
    // exceeded by exactly one.
    for (int i = 0; i <= FileCache::maxEntries; ++i) {
        m_now = m_now.addSecs(1);
        files << cache->put(QStringLiteral("https://school.test/%1").arg(i), "x", 3600s);
    }
    // Using the oldest entry makes the second oldest the least recently used.
    m_now = m_now.addSecs(1);
    QVERIFY(cache->getCached(QStringLiteral("https://school.test/0")));

    // The clean-up runs by itself once the event loop turns.
    QTRY_VERIFY(!QFile::exists(files[1]));
    QCOMPARE(cache->getCached(QStringLiteral("https://school.test/1")), std::nullopt);
    QVERIFY(cache->getCached(QStringLiteral("https://school.test/0")));
    QVERIFY(cache->getCached(QStringLiteral("https://school.test/2")));
    // Exactly one entry, the least recently used one, was evicted.
    QCOMPARE(storedFiles().size(), FileCache::maxEntries);
}

void tst_FileCache::removesEntriesUnusedFor30Days()
{
    auto cache = makeCache();
    const QString old = cache->put(QStringLiteral("https://school.test/old"), "x", 3600s);
    cache->put(QStringLiteral("https://school.test/used"), "x", 3600s);
    m_now = m_now.addDays(29);
    QVERIFY(cache->getCached(QStringLiteral("https://school.test/used")));
    // After these 31 days, old has gone unused for 31 days and used for only 2. Both are past
    // their one-hour validity, so only disuse separates them.
    m_now = m_now.addDays(2);

    cache->cleanUp();
    QVERIFY(!QFile::exists(old));
    QCOMPARE(cache->getCached(QStringLiteral("https://school.test/old")), std::nullopt);
    QVERIFY(cache->getCached(QStringLiteral("https://school.test/used")));
}

void tst_FileCache::corruptIndexIsRebuilt()
{
    QString stray;
    {
        auto cache = makeCache();
        stray = cache->put(QStringLiteral("https://school.test/a"), "x", 3600s);
    }
    // The index and its write-ahead log and shared-memory files are removed, so only the file
    // written below stands at the index's place.
    for (const char *suffix : { "", "-wal", "-shm" })
        QFile::remove(m_folder->filePath(QStringLiteral("index.sqlite") + QLatin1String(suffix)));
    QFile index(m_folder->filePath(QStringLiteral("index.sqlite")));
    QVERIFY(index.open(QIODevice::WriteOnly));
    index.write(QByteArray(8192, '\x5a'));
    index.close();

    std::unique_ptr<FileCache> cache;
    // Opening the cache must print exactly one line mentioning a new index and delete the files of
    // the old entries. The new index must still accept puts.
    const QString printed = printedBy([&] { cache = makeCache(); });
    QCOMPARE(printed.count(QLatin1Char('\n')), 1);
    QVERIFY2(printed.contains(QLatin1String("starting a new one")), qPrintable(printed));
    // The old files belong to no entry of the new index.
    QVERIFY(!QFile::exists(stray));
    QCOMPARE(cache->getCached(QStringLiteral("https://school.test/a")), std::nullopt);
    const QString file = cache->put(QStringLiteral("https://school.test/a"), "y", 3600s);
    QCOMPARE(cache->getCached(QStringLiteral("https://school.test/a")), file);
}

// A file cut short or grown after it was stored is not the file that was stored.
void tst_FileCache::aFileOfAnotherSizeIsNoEntry()
{
    auto cache = makeCache();
    const QString shorter = cache->put(QStringLiteral("k/short"), "0123456789", std::chrono::hours(1));
    const QString longer = cache->put(QStringLiteral("k/long"), "0123456789", std::chrono::hours(1));
    // Both files held 10 bytes. One is cut to 4 and the other grown to 11, so neither matches its
    // stored size.
    QVERIFY(QFile::resize(shorter, 4));
    QFile grown(longer);
    QVERIFY(grown.open(QIODevice::Append));
    grown.write("!");
    grown.close();

    // Each read method refuses an entry whose file size differs, and by the end of these checks
    // both files are deleted.
    QCOMPARE(cache->cachedAmong({ QStringLiteral("k/short") }), QSet<QString>());
    QVERIFY(!cache->getCached(QStringLiteral("k/long")));
    QVERIFY(!cache->getValid(QStringLiteral("k/short")));
    QVERIFY(!QFile::exists(shorter));
    QVERIFY(!QFile::exists(longer));
    QCOMPARE(storedFiles(), QStringList());
}

void tst_FileCache::partsUntouchedForAWeekAreRemoved()
{
    auto cache = makeCache();
    QVERIFY(QDir().mkpath(cache->partsFolder()));
    // Writes a 4-byte file and backdates its modification time by age against the test clock. An
    // empty path signals that writing failed.
    const auto part = [&](const QString &name, std::chrono::hours age) {
        const QString path = cache->partsFolder() + QLatin1Char('/') + name;
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("part") != 4 || !file.flush())
            return QString();
        file.setFileTime(
            m_now.addSecs(-std::chrono::seconds(age).count()), QFileDevice::FileModificationTime);
        return path;
    };
    // A week plus one hour and eight days are both past the one-week limit, and six days is within
    // it. A .origin file is removed by the same rule.
    const QString old = part(QStringLiteral("old.part"), std::chrono::hours(24 * 7 + 1));
    const QString oldOrigin = part(QStringLiteral("old.part.origin"), std::chrono::hours(24 * 8));
    const QString recent = part(QStringLiteral("recent.part"), std::chrono::hours(24 * 6));
    QVERIFY(!old.isEmpty() && !oldOrigin.isEmpty() && !recent.isEmpty());

    cache->cleanUp();

    QVERIFY(!QFile::exists(old));
    QVERIFY(!QFile::exists(oldOrigin));
    QVERIFY(QFile::exists(recent));
}

void tst_FileCache::bigDownloadStreamsWithProgress()
{
    // A 20 MiB body is reported in more than one step, and the final report must be the full size
    // over the full size.
    const qint64 size = 20 * 1024 * 1024;
    ScriptedResponse big;
    big.body = QByteArray(size, 'b');
    m_server->respond(QStringLiteral("/big"), big);
    auto cache = makeCache();

    QList<QPair<qint64, qint64>> reports;
    const Outcome outcome = wait(cache->download(QUrl(m_server->url(QStringLiteral("/big"))),
        QStringLiteral("video-7"), [&](qint64 received, qint64 total) {
            reports.append({ received, total });
        }));
    QCOMPARE(outcome.error, QString());
    QCOMPARE(QFileInfo(outcome.file).size(), size);
    QCOMPARE(cache->getCached(QStringLiteral("video-7")), outcome.file);
    QVERIFY(reports.size() > 1);
    QCOMPARE(reports.last(), qMakePair(size, size));
}

void tst_FileCache::closingCacheEndsDownload()
{
    ScriptedResponse slow;
    slow.body = QByteArray(1024 * 1024, 's');
    slow.pieceSize = 64 * 1024;
    // 60 seconds between 64 KiB pieces keeps the download stalled once its first piece has
    // arrived.
    slow.pieceInterval = 60s;
    m_server->respond(QStringLiteral("/slow"), slow);
    auto cache = makeCache();

    qint64 received = 0;
    auto running = settle(cache->download(QUrl(m_server->url(QStringLiteral("/slow"))),
        QStringLiteral("slow"), [&](qint64 bytes, qint64) { received = bytes; }));
    // The download advances while QTRY_VERIFY turns the event loop, until some bytes have been
    // reported.
    QTRY_VERIFY(received > 0);
    // Destroying the cache mid-download must end the download with an error and leave no file
    // behind.
    cache.reset();

    const Outcome outcome = awaitTask(std::move(running));
    QVERIFY(!outcome.error.isEmpty());
    QCOMPARE(storedFiles(), QStringList());
}

QTEST_GUILESS_MAIN(tst_FileCache)
#include "tst_FileCache.moc"
