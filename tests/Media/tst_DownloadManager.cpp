/*
 * Drives DownloadManager::save against a local TestHttpServer whose scripted answers cut bodies
 * off, change ETags, mislabel ranges or run slowly, then checks the returned file, the FileCache
 * entry and what is left in the cache folder. Small helpers build the responses, read the Range a
 * request asked for and turn a save's outcome into an Ending. Table tests cover
 * ContentRange::parse, SaveAnswers::lengthOf and SaveAnswers::judge directly. main doubles as the
 * entry of a child process: with --save-child it runs one save, which may raise SIGKILL at a
 * chosen adopt step, and the parent then reopens the same folder as the next start.
 */
#include "AwaitTask.h"
#include "TestHttpServer.h"

#include "Library/ContentRange.h"
#include "Library/FileCache.h"
#include "Media/DownloadManager.h"
#include "Media/DownloadPart.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// The tag a part is first stored with; every scripted answer for the unchanged file carries it.
const QByteArray firstTag = "\"v1\"";
// The tag of the server's file once it has been replaced by a different one.
const QByteArray secondTag = "\"v2\"";

// Builds a complete scripted answer; headers default to none, so callers add Content-Type, ETag or
// lengths themselves.
ScriptedResponse answer(int status, const QByteArray &body, const HttpHeaders &headers = {})
{
    ScriptedResponse response;
    response.status = status;
    response.body = body;
    response.headers = headers;
    return response;
}

// 300000 bytes cycling through 26 characters from `first`, e.g. 'a' gives "abc…zabc…" and 'A' the
// upper-case run. Bodies of the same size with different bytes let a hash tell which file was
// kept.
QByteArray video(char first = 'a')
{
    QByteArray bytes;
    for (int i = 0; i < 300000; ++i)
        bytes.append(char(first + i % 26));
    return bytes;
}

// Yields an empty array when the file cannot be opened, so a missing file compares as the hash of
// nothing.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hex digest, so a mismatch in QCOMPARE prints two short strings instead of 300 kB of bytes.
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The offset a request asks for with Range, or -1 when it asks for everything.
qint64 rangeFrom(const RecordedRequest &request)
{
    // Only the open-ended form matches: "bytes=150000-" gives 150000, while a bounded "bytes=0-99"
    // or a missing header gives -1.
    static const QRegularExpression form(QStringLiteral("^bytes=(\\d+)-$"));
    const auto match = form.match(QString::fromLatin1(request.header("Range")));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// The whole file with its ETag.
ScriptedResponse whole(const QByteArray &body, const QByteArray &tag)
{
    return answer(200, body, { { "Content-Type", "video/mp4" }, { "ETag", tag } });
}

// A 206 with `body` from `from` on, labelled with `contentRange`.
ScriptedResponse partial(
    const QByteArray &body, qint64 from, const QByteArray &tag, const QByteArray &contentRange)
{
    // The label is passed apart from the offset so callers can pair a body with a Content-Range
    // that does not describe it.
    return answer(206, body.mid(from), { { "ETag", tag }, { "Content-Range", contentRange } });
}

QByteArray rangeText(qint64 first, qint64 last, qint64 total)
{
    // E.g. rangeText(100, 299, 300) gives "bytes 100-299/300".
    return "bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
        + QByteArray::number(total);
}

// The first answer breaks off half-way, with its ETag, in small pieces so that the part
// holds bytes when the connection closes.
ScriptedResponse cutOff(const QByteArray &body)
{
    // The connection closes part-way through the body; 32 KiB pieces every 2 ms let some of them
    // reach the part first.
    ScriptedResponse cut = ScriptedResponse::dropped(ScriptedResponse::Drop::MidBody, body);
    cut.headers = { { "Content-Type", "video/mp4" }, { "ETag", firstTag } };
    cut.pieceSize = 32 * 1024;
    cut.pieceInterval = 2ms;
    return cut;
}

// How a save ended: its file, or why it did not.
struct Ending {
    // Empty whenever `failure` is set.
    QString file;
    // Empty when the save returned a file.
    std::optional<SaveError::Reason> failure;
};

// Awaits the save and turns a SaveError into its reason; any other exception still propagates to
// the test.
Ending settle(QCoro::Task<QString> task)
{
    try {
        return { awaitTask(std::move(task)), std::nullopt };
    } catch (const SaveError &error) {
        return { {}, error.reason() };
    }
}

// The files of the cache's top folder other than its index.
QStringList cacheFiles(const QString &folder)
{
    QStringList files;
    // Hidden is included so files whose names start with a dot are counted too.
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
        if (!name.startsWith(QLatin1String("index.sqlite")))
            files << name;
    return files;
}

// A folder on a tmpfs of its own, `size` bytes large, while the test runs as root.
struct SmallDisk {
    // `folder` is declared, and so constructed, before this body runs, so its path exists to mount
    // on. Without root, or when mount exits non-zero, `mounted` stays false and the caller skips.
    explicit SmallDisk(qint64 size)
    {
        mounted = ::geteuid() == 0
            && QProcess::execute(QStringLiteral("mount"),
                   { QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                       QStringLiteral("size=%1").arg(size), QStringLiteral("tmpfs"), folder.path() })
                == 0;
    }
    // The body runs before the QTemporaryDir member is destroyed, so the tmpfs is unmounted before
    // the directory is removed.
    ~SmallDisk()
    {
        if (mounted)
            QProcess::execute(QStringLiteral("umount"), { folder.path() });
    }
    // A copy would unmount the same folder a second time.
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    QTemporaryDir folder;
    bool mounted = false;
};

// The child process of the kill test: saves `url` into the cache at `folder`; with a step
// named, it dies by SIGKILL right after adopting reaches that step.
int saveInChild(const QString &folder, const QString &url, const QString &step)
{
    // A fresh cache and manager in the child over the folder the parent reopens afterwards.
    FileCache cache(folder);
    DownloadManager downloads(&cache);
    // An empty or unknown step installs no observer; the child then saves until the parent kills
    // it.
    const QHash<QString, FileCache::AdoptStep> steps { { QStringLiteral("synced"),
                                                           FileCache::AdoptStep::Synced },
        { QStringLiteral("renamed"), FileCache::AdoptStep::Renamed },
        { QStringLiteral("indexed"), FileCache::AdoptStep::Indexed } };
    if (steps.contains(step)) {
        const FileCache::AdoptStep fatal = steps.value(step);
        // SIGKILL cannot be caught, so the child dies at that step with no destructors or flushes
        // run, as in a crash.
        cache.setAdoptObserver([fatal](FileCache::AdoptStep reached) {
            if (reached == fatal)
                std::raise(SIGKILL);
        });
    }
    // Returns 1 on a thrown error and 0 on success; the parent expects neither, since it requires
    // a crash exit.
    try {
        awaitTask(downloads.save(url));
    } catch (const std::exception &) {
        return 1;
    }
    return 0;
}

} // namespace

// Saves of large files: streamed to a part, resumed only onto the same file, flushed before
// they count, cancelled or failed without leftovers, and whole after a kill at any moment.
class TestDownloadManager : public QObject {
    Q_OBJECT
private slots:
    // Rows fix the parser's rules: the unit must be "bytes", first ≤ last < total, "*" as total
    // gives -1, and surrounding whitespace is allowed.
    void readsContentRange_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qint64>("first");
        QTest::addColumn<qint64>("last");
        QTest::addColumn<qint64>("total");
        QTest::newRow("plain") << QByteArray("bytes 100-199/200") << true << 100LL << 199LL << 200LL;
        QTest::newRow("unknown total") << QByteArray("bytes 0-9/*") << true << 0LL << 9LL << -1LL;
        QTest::newRow("spaces around") << QByteArray("  bytes   5-5/6 ") << true << 5LL << 5LL << 6LL;
        QTest::newRow("last past total") << QByteArray("bytes 0-200/200") << false << 0LL << 0LL << 0LL;
        QTest::newRow("first after last") << QByteArray("bytes 9-3/20") << false << 0LL << 0LL << 0LL;
        QTest::newRow("negative") << QByteArray("bytes -1-3/20") << false << 0LL << 0LL << 0LL;
        QTest::newRow("other unit") << QByteArray("items 0-1/2") << false << 0LL << 0LL << 0LL;
        QTest::newRow("unsatisfied form") << QByteArray("bytes */200") << false << 0LL << 0LL << 0LL;
        QTest::newRow("trailing junk") << QByteArray("bytes 0-1/2x") << false << 0LL << 0LL << 0LL;
        QTest::newRow("huge number") << QByteArray("bytes 0-1/99999999999999999999999") << false << 0LL << 0LL
                                     << 0LL;
        QTest::newRow("empty") << QByteArray() << false << 0LL << 0LL << 0LL;
    }

    void readsContentRange()
    {
        QFETCH(QByteArray, header);
        QFETCH(bool, valid);
        // An empty optional means rejected; otherwise the parsed fields are compared whole against
        // { first, last, total }.
        const auto range = ContentRange::parse(header);
        QCOMPARE(range.has_value(), valid);
        if (valid) {
            QFETCH(qint64, first);
            QFETCH(qint64, last);
            QFETCH(qint64, total);
            QCOMPARE(*range, (ContentRange { first, last, total }));
        }
    }

    // Any unusable value yields -1: "999999999999999999" fits in a qint64 and is still rejected,
    // while "99999999999999999999999" overflows it.
    void lengthsFromOutside_data()
    {
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<qint64>("length");
        QTest::newRow("plain") << QByteArray("1234") << 1234LL;
        QTest::newRow("zero") << QByteArray("0") << 0LL;
        QTest::newRow("negative") << QByteArray("-5") << -1LL;
        QTest::newRow("missing") << QByteArray() << -1LL;
        QTest::newRow("not a number") << QByteArray("12abc") << -1LL;
        QTest::newRow("absurd") << QByteArray("999999999999999999") << -1LL;
        QTest::newRow("overflowing") << QByteArray("99999999999999999999999") << -1LL;
    }

    void lengthsFromOutside()
    {
        QFETCH(QByteArray, header);
        // QTEST fetches the "length" column itself and compares it to the result.
        QTEST(SaveAnswers::lengthOf(header), "length");
    }

    // What becomes of a part of 100 bytes out of 300 from a server that said ETag "v1".
    void judgesAnswersToAResume_data()
    {
        // Each row is one answer to the ranged request; "verdict" holds SaveVerdict::Kind as an
        // int.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("etag");
        QTest::addColumn<QByteArray>("contentRange");
        QTest::addColumn<QByteArray>("contentLength");
        QTest::addColumn<int>("verdict");
        // The exact remainder of a 300-byte file after 100 stored bytes: 100 through 299.
        const QByteArray rest = "bytes 100-299/300";
        // Content-Length 200 agrees with the range, 299 − 100 + 1.
        QTest::newRow("206, same tag")
            << 206 << firstTag << rest << QByteArray("200") << int(SaveVerdict::Append);
        // A 206 that repeats no ETag still appends when its range fits the part.
        QTest::newRow("206, no tag repeated")
            << 206 << QByteArray() << rest << QByteArray() << int(SaveVerdict::Append);
        QTest::newRow("206, changed tag")
            << 206 << secondTag << rest << QByteArray() << int(SaveVerdict::StartOver);
        // A 200 is a complete new file, kept from the start rather than refused.
        QTest::newRow("200") << 200 << secondTag << QByteArray() << QByteArray("300")
                             << int(SaveVerdict::FromStart);
        QTest::newRow("wrong first byte") << 206 << firstTag << QByteArray("bytes 0-299/300") << QByteArray()
                                          << int(SaveVerdict::StartOver);
        QTest::newRow("wrong total") << 206 << firstTag << QByteArray("bytes 100-399/400") << QByteArray()
                                     << int(SaveVerdict::StartOver);
        QTest::newRow("last byte past the total") << 206 << firstTag << QByteArray("bytes 100-300/300")
                                                  << QByteArray() << int(SaveVerdict::StartOver);
        QTest::newRow("short of the end") << 206 << firstTag << QByteArray("bytes 100-199/300")
                                          << QByteArray() << int(SaveVerdict::StartOver);
        // A length of 7 contradicts the 200 bytes the range implies.
        QTest::newRow("length against range")
            << 206 << firstTag << rest << QByteArray("7") << int(SaveVerdict::StartOver);
        QTest::newRow("no range") << 206 << firstTag << QByteArray() << QByteArray()
                                  << int(SaveVerdict::StartOver);
        // 416 discards the part and restarts, while 404 fails the save.
        QTest::newRow("416") << 416 << QByteArray() << QByteArray() << QByteArray()
                             << int(SaveVerdict::StartOver);
        QTest::newRow("404") << 404 << QByteArray() << QByteArray() << QByteArray() << int(SaveVerdict::Fail);
    }

    void judgesAnswersToAResume()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, etag);
        QFETCH(QByteArray, contentRange);
        QFETCH(QByteArray, contentLength);
        // The stored part: tag firstTag, an empty second field and a total of 300.
        const PartOrigin origin { firstTag, {}, 300 };
        const SaveVerdict verdict
            = SaveAnswers::judge(100, origin, { status, etag, {}, contentRange, contentLength });
        QTEST(int(verdict.kind), "verdict");
        // Without a validator nothing is ever appended.
        QVERIFY(
            SaveAnswers::judge(100, { {}, {}, 300 }, { status, etag, {}, contentRange, contentLength }).kind
            != SaveVerdict::Append);
    }

    // A save cut off half-way, then the answer to its ranged request: only a 206 for the
    // rest of the same file is appended; anything else yields the server's current file.
    void resumesOnlyTheSameFile_data()
    {
        // Selects the handler's reply to the ranged request: "same", "changed", "whole", "first",
        // "total" or anything else for "last".
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("appended");
        QTest::newRow("206 with the same ETag") << "same" << false << true;
        QTest::newRow("206 with a changed ETag") << "changed" << true << false;
        QTest::newRow("200 to the range") << "whole" << true << false;
        QTest::newRow("wrong first byte") << "first" << false << false;
        QTest::newRow("wrong total") << "total" << false << false;
        QTest::newRow("last byte past the total") << "last" << false << false;
    }

    void resumesOnlyTheSameFile()
    {
        QFETCH(QString, answer);
        QFETCH(bool, replaced);
        QFETCH(bool, appended);
        QTemporaryDir folder;
        FileCache cache(folder.path());
        DownloadManager downloads(&cache);
        TestHttpServer server;
        const QByteArray original = video('a');
        const QByteArray newer = video('A');
        const qint64 size = original.size();
        QByteArray current = original;
        bool cut = false;
        // The first request is cut whatever it asks; afterwards a request without Range gets the
        // current file with the tag that matches it.
        server.setHandler([&](const RecordedRequest &request) {
            const qint64 from = rangeFrom(request);
            if (!cut) {
                // Set before returning so only the very first request is cut.
                cut = true;
                return cutOff(original);
            }
            if (from < 0)
                return whole(current, current == original ? firstTag : secondTag);
            // The server's file changes while the save is away.
            if (replaced)
                current = newer;
            if (answer == QLatin1String("same"))
                return partial(original, from, firstTag, rangeText(from, size - 1, size));
            if (answer == QLatin1String("changed"))
                return partial(newer, from, secondTag, rangeText(from, size - 1, size));
            if (answer == QLatin1String("whole"))
                return whole(newer, secondTag);
            // Internally consistent but one byte past the offset that was asked for.
            if (answer == QLatin1String("first"))
                return partial(original, from + 1, firstTag, rangeText(from + 1, size - 1, size));
            // A total five bytes larger than the stored origin's.
            if (answer == QLatin1String("total"))
                return partial(original, from, firstTag, rangeText(from, size - 1, size + 5));
            // A last byte equal to the size, one past the final index.
            return partial(original, from, firstTag, rangeText(from, size, size));
        });
        const QString url = server.url(QStringLiteral("/media/long.mp4"));

        const QString file = awaitTask(downloads.save(url));

        // Rows with replaced false still end with the original: a refused 206 is followed by a
        // full request, which returns `original` under firstTag.
        QCOMPARE(sha256(contents(file)), sha256(replaced ? newer : original));
        const QList<RecordedRequest> requests = server.requestsTo(QStringLiteral("/media/long.mp4"));
        QVERIFY(requests.size() >= 2);
        const RecordedRequest &second = requests.at(1);
        QVERIFY(rangeFrom(second) > 0);
        // The resume carries the stored tag in If-Range.
        QCOMPARE(second.header("If-Range"), firstTag);
        // Appended: nothing more was asked. Refused: the next request asks for everything.
        QCOMPARE(requests.size() == 2 && answer != QLatin1String("whole"), appended);
        if (!appended && answer != QLatin1String("whole"))
            QCOMPARE(rangeFrom(requests.at(2)), -1);
        QCOMPARE(cache.getCached(url), std::optional<QString>(file));
        // After success neither the part nor its origin file is left.
        QVERIFY(!QFile::exists(downloads.partPath(url)));
        QVERIFY(!QFile::exists(DownloadPart::originPath(downloads.partPath(url))));
    }

    // Lengths and bodies that cannot prove a whole file never become a copy: without a
    // usable Content-Length nothing can prove it.
    void incompleteBodiesNeverCount_data()
    {
        // Each row sets Content-Length, chunked transfer and a mid-body cut, and whether a copy
        // should result.
        QTest::addColumn<QByteArray>("contentLength");
        QTest::addColumn<bool>("chunked");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("saved");
        // Unusable lengths such as "-5" count as missing.
        QTest::newRow("length -5, cut") << QByteArray("-5") << false << true << false;
        // Announces 400000 while the body has 300000 bytes before the cut.
        QTest::newRow("length larger than sent") << QByteArray("400000") << false << true << false;
        QTest::newRow("short body") << QByteArray() << false << true << false;
        QTest::newRow("length missing, chunked") << QByteArray() << true << false << false;
        QTest::newRow("chunked, cut") << QByteArray() << true << true << false;
        QTest::newRow("whole body") << QByteArray() << false << false << true;
    }

    void incompleteBodiesNeverCount()
    {
        QFETCH(QByteArray, contentLength);
        QFETCH(bool, chunked);
        QFETCH(bool, cut);
        QFETCH(bool, saved);
        QTemporaryDir folder;
        FileCache cache(folder.path());
        DownloadManager downloads(&cache);
        TestHttpServer server;
        const QByteArray body = video();
        // No validator: a cut part cannot be resumed, each attempt starts over.
        ScriptedResponse response
            = cut ? ScriptedResponse::dropped(ScriptedResponse::Drop::MidBody, body) : answer(200, body);
        response.headers = { { "Content-Type", "video/mp4" } };
        if (!contentLength.isEmpty())
            response.headers << qMakePair(QByteArray("Content-Length"), contentLength);
        response.chunked = chunked;
        // Every request to the path gets this same answer, so each retry is cut the same way.
        server.respond(QStringLiteral("/media/v.mp4"), response);
        const QString url = server.url(QStringLiteral("/media/v.mp4"));

        const Ending ending = settle(downloads.save(url));

        // A failure is expected exactly when nothing should be saved.
        QCOMPARE(!ending.failure.has_value(), saved);
        QCOMPARE(cache.getCached(url).has_value(), saved);
        if (saved)
            QCOMPARE(sha256(contents(ending.file)), sha256(body));
        else
            QCOMPARE(cacheFiles(folder.path()), QStringList());
        // Without a validator no part could ever be resumed: none is kept.
        QVERIFY(!QFile::exists(downloads.partPath(url)));
    }

    // A chunked body under a Content-Length it then runs past: the save fails at the first
    // byte too many, without waiting for the rest or trying again, and keeps nothing.
    void aBodyPastItsAnnouncedLengthFailsAtOnce()
    {
        QTemporaryDir folder;
        FileCache cache(folder.path());
        DownloadManager downloads(&cache);
        TestHttpServer server;
        // Ten times the length it announces, sent slowly: several seconds if it were waited for.
        ScriptedResponse endless = whole(video().repeated(10), firstTag);
        // Appended after whole's Content-Type and ETag.
        endless.headers << qMakePair(QByteArray("Content-Length"), QByteArray("100000"));
        endless.chunked = true;
        endless.pieceSize = 16 * 1024;
        endless.pieceInterval = 50ms;
        server.respond(QStringLiteral("/media/long.mp4"), endless);
        const QString url = server.url(QStringLiteral("/media/long.mp4"));
        // Stays empty when no SaveError is thrown, which fails the comparison below.
        QString message;
        try {
            awaitTask(downloads.save(url));
        } catch (const SaveError &error) {
            QCOMPARE(error.reason(), SaveError::Failed);
            message = error.message();
        }

        QCOMPARE(
            message, QStringLiteral("Download of %1 sent more than the 100000 bytes it announced").arg(url));
        // A single request: the overrun is not retried.
        QCOMPARE(server.requestsTo(QStringLiteral("/media/long.mp4")).size(), 1);
        QVERIFY(!cache.getCached(url));
        QVERIFY(!QFile::exists(downloads.partPath(url)));
        QCOMPARE(cacheFiles(folder.path()), QStringList());
    }

    void aFileLargerThanTheFreeSpaceFailsAtOnce()
    {
        QTemporaryDir folder;
        FileCache cache(folder.path());
        DownloadManager downloads(&cache);
        TestHttpServer server;
        // Free bytes on the filesystem that holds the cache folder.
        const qint64 free = QStorageInfo(folder.path()).bytesAvailable();
        QVERIFY(free > 0);
        ScriptedResponse huge = answer(200, video());
        // Announces 1 GiB (1 << 30) more than is free, while the real 300000-byte body trickles at
        // 1 KiB per 50 ms, about 15 s, so failing quickly means judging by the header.
        huge.headers = { { "Content-Length", QByteArray::number(free + (qint64(1) << 30)) } };
        huge.pieceSize = 1024;
        huge.pieceInterval = 50ms;
        server.respond(QStringLiteral("/media/huge.mp4"), huge);
        const QString url = server.url(QStringLiteral("/media/huge.mp4"));

        const Ending ending = settle(downloads.save(url));

        QCOMPARE(ending.failure, std::optional(SaveError::DiskFull));
        QCOMPARE(server.requestsTo(QStringLiteral("/media/huge.mp4")).size(), 1);
        QVERIFY(!cache.getCached(url));
        QVERIFY(!QFile::exists(downloads.partPath(url)));
    }

    // A disk that another program fills up while the save runs: the save stops, says the
    // disk is full and keeps nothing.
    void aDiskThatFillsUpLeavesNoCopy()
    {
        // 1 MiB holds the 300000-byte body, so only the filler below can fill the disk.
        const SmallDisk disk(1024 * 1024);
        if (!disk.mounted)
            QSKIP("Mounting a small tmpfs needs root");
        FileCache cache(disk.folder.path());
        DownloadManager downloads(&cache);
        TestHttpServer server;
        ScriptedResponse slow = whole(video(), firstTag);
        slow.pieceSize = 16 * 1024;
        slow.pieceInterval = 20ms;
        server.respond(QStringLiteral("/media/v.mp4"), slow);
        const QString url = server.url(QStringLiteral("/media/v.mp4"));

        QCoro::Task<QString> save = downloads.save(url);
        // Waits until the part holds bytes, so the disk fills while the body is arriving.
        QTRY_VERIFY(QFileInfo(downloads.partPath(url)).size() > 0);
        QFile filler(disk.folder.filePath(QStringLiteral("filler")));
        // Unbuffered, so each write reaches the tmpfs and a short write marks it full.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(64 * 1024, 'f');
        // Writes 64 KiB blocks until one is not written whole.
        while (filler.write(block) == block.size()) { }
        const Ending ending = settle(std::move(save));

        QCOMPARE(ending.failure, std::optional(SaveError::DiskFull));
        QVERIFY(!cache.getCached(url));
        QVERIFY(!QFile::exists(downloads.partPath(url)));
        // The filler stays as the only file besides the index.
        QCOMPARE(cacheFiles(disk.folder.path()), QStringList { QStringLiteral("filler") });
    }

    void cancellingStopsAndLeavesNoPart()
    {
        QTemporaryDir folder;
        FileCache cache(folder.path());
        DownloadManager downloads(&cache);
        TestHttpServer server;
        ScriptedResponse slow = whole(video(), firstTag);
        // 300000 bytes in 10000-byte pieces every 20 ms: 30 pieces, about 0.6 s.
        slow.pieceSize = 10000;
        slow.pieceInterval = 20ms;
        server.respond(QStringLiteral("/media/slow.mp4"), slow);
        const QString url = server.url(QStringLiteral("/media/slow.mp4"));
        QSignalSpy finished(&downloads, &DownloadManager::saveFinished);

        QCoro::Task<QString> save = downloads.save(url);
        QTRY_VERIFY(QFileInfo(downloads.partPath(url)).size() > 0);
        // Called once the part holds bytes, so the cancel lands mid-body.
        downloads.cancel(url);
        const Ending ending = settle(std::move(save));

        QCOMPARE(ending.failure, std::optional(SaveError::Cancelled));
        // Exactly one saveFinished even for a cancel, and a cancel is not remembered as a failure.
        QCOMPARE(finished.size(), 1);
        QVERIFY(!downloads.isRunning(url));
        QVERIFY(!downloads.hasFailed(url));
        QVERIFY(!cache.getCached(url));
        QVERIFY(!QFile::exists(downloads.partPath(url)));
        QVERIFY(!QFile::exists(DownloadPart::originPath(downloads.partPath(url))));
    }

    void aFailedSaveIsRememberedUntilTheNextOne()
    {
        QTemporaryDir folder;
        FileCache cache(folder.path());
        DownloadManager downloads(&cache);
        TestHttpServer server;
        // The first request gets a 404 page, the second the whole file.
        server.respondInTurn(QStringLiteral("/media/gone.mp4"),
            { ScriptedResponse::html("<h1>Not here</h1>", 404), whole(video(), firstTag) });
        const QString url = server.url(QStringLiteral("/media/gone.mp4"));
        QSignalSpy finished(&downloads, &DownloadManager::saveFinished);

        QCOMPARE(settle(downloads.save(url)).failure, std::optional(SaveError::Failed));
        QVERIFY(!cache.getCached(url));
        QCOMPARE(finished.size(), 1);
        // The second argument of saveFinished is false after a failure.
        QCOMPARE(finished.at(0).at(1).toBool(), false);
        QVERIFY(downloads.hasFailed(url));

        // A successful save clears the remembered failure.
        QVERIFY(!settle(downloads.save(url)).failure);
        QVERIFY(!downloads.hasFailed(url));
        QVERIFY(cache.getCached(url));
    }

    void secondSaveJoinsTheRunningOne()
    {
        QTemporaryDir folder;
        FileCache cache(folder.path());
        DownloadManager downloads(&cache);
        TestHttpServer server;
        // 300000 bytes in six 50000-byte pieces 20 ms apart.
        ScriptedResponse slow = answer(200, video());
        slow.pieceSize = 50000;
        slow.pieceInterval = std::chrono::milliseconds(20);
        server.respond(QStringLiteral("/media/slow.mp4"), slow);
        const QString url = server.url(QStringLiteral("/media/slow.mp4"));
        QSignalSpy progress(&downloads, &DownloadManager::progressChanged);

        QCoro::Task<QString> first = downloads.save(url);
        // Running as soon as save returns its task, before anything is awaited.
        QVERIFY(downloads.isRunning(url));
        // Started while the first runs, for the same url.
        QCoro::Task<QString> second = downloads.save(url);
        const QString a = awaitTask(std::move(first));
        const QString b = awaitTask(std::move(second));

        QCOMPARE(a, b);
        // Both tasks share one request.
        QCOMPARE(server.requestsTo(QStringLiteral("/media/slow.mp4")).size(), 1);
        // At least three progress signals, and no progress entry remains once both finish.
        QVERIFY(progress.size() >= 3);
        QVERIFY(downloads.progress().isEmpty());
    }

    // A save in a child process killed with SIGKILL: mid-body, right after the part is
    // flushed, between the rename and the index row, and after the row. The next start
    // offers no copy that is not whole, keeps no file the index does not name, and the
    // next save yields the server's exact bytes.
    void aKilledSaveNeverLeavesAWrongCopy_data()
    {
        // An empty step means the parent kills mid-body; the others name the adopt step at which
        // the child kills itself.
        QTest::addColumn<QString>("step");
        QTest::newRow("mid-body") << "";
        QTest::newRow("after the flush") << "synced";
        QTest::newRow("between rename and index") << "renamed";
        QTest::newRow("after the index row") << "indexed";
    }

    void aKilledSaveNeverLeavesAWrongCopy()
    {
        QFETCH(QString, step);
        QTemporaryDir folder;
        TestHttpServer server;
        // 900000 bytes built from three different runs, so a part spliced at a wrong offset
        // changes the hash.
        const QByteArray body = video() + video('A') + video('0');
        server.setHandler([&](const RecordedRequest &request) {
            const qint64 from = rangeFrom(request);
            // Ranged requests get the rest from the asked offset under the same tag and a matching
            // range, so any part kept may be resumed.
            ScriptedResponse response = from < 0
                ? whole(body, firstTag)
                : partial(body, from, firstTag, rangeText(from, body.size() - 1, body.size()));
            // Slow enough for the kill to land mid-body.
            response.pieceSize = 16 * 1024;
            // 900000 bytes in 16 KiB pieces is about 55 pieces: 10 ms apart gives the parent
            // roughly half a second to kill; other steps send at once to reach adopting.
            response.pieceInterval = step.isEmpty() ? 10ms : 0ms;
            return response;
        });
        const QString url = server.url(QStringLiteral("/media/k.mp4"));
        // Computed with a throwaway cache and manager, destroyed before the child opens the
        // folder.
        const QString partPath = [&] {
            FileCache cache(folder.path());
            return DownloadManager(&cache).partPath(url);
        }();

        QProcess child;
        // Relaunches this test binary, which main routes to saveInChild with folder, url and step.
        child.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--save-child"), folder.path(), url, step });
        QVERIFY(child.waitForStarted());
        if (step.isEmpty()) {
            // Waits up to 20 s for more than 64 KiB in the part, then kills the child.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(partPath).size() > 64 * 1024, 20000);
            child.kill();
        }
        QTRY_COMPARE_WITH_TIMEOUT(child.state(), QProcess::NotRunning, 20000);
        // A crash exit comes from the parent's kill or the child's own SIGKILL; a return from
        // saveInChild would be a normal exit.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        // Reopening the folder stands for the next start after the kill.
        FileCache cache(folder.path());
        // No copy but a whole one, and no file the index does not know.
        if (const auto copy = cache.getCached(url)) {
            QCOMPARE(sha256(contents(*copy)), sha256(body));
            // The copy is then the only file besides the index.
            QCOMPARE(cacheFiles(folder.path()), QStringList { QFileInfo(*copy).fileName() });
        } else {
            QCOMPARE(cacheFiles(folder.path()), QStringList());
        }
        DownloadManager downloads(&cache);
        // Whatever the kill left, the next save must yield the server's exact bytes.
        const QString file = awaitTask(downloads.save(url));
        QCOMPARE(sha256(contents(file)), sha256(body));
        QCOMPARE(cacheFiles(folder.path()), QStringList { QFileInfo(file).fileName() });
        QVERIFY(!QFile::exists(partPath));
        // The last request asked for a positive offset.
        if (step.isEmpty()) // the part of the killed save was resumed, not fetched again
            QVERIFY(rangeFrom(server.requests().constLast()) > 0);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Five arguments: program, flag, folder, url and step, which may be empty. The
    // QCoreApplication above is created first, so the child has one while it awaits its save.
    if (argc == 5 && qstrcmp(argv[1], "--save-child") == 0)
        return saveInChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
            QString::fromLocal8Bit(argv[4]));
    TestDownloadManager test;
    // Lets QFINDTESTDATA resolve paths against this source file's folder.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_DownloadManager.moc"
