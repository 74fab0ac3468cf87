/*
 * Drives DownloadManager::save against TestHttpServer handlers that cut, resume, restart, refuse
 * or trickle the body of a 300000-byte video. It then checks the saved file, the requests the
 * server recorded and the FileCache entry. Two helpers build the server's responses: answer fills
 * in status, body and headers, and ranged mirrors an open-ended Range request. Each test blocks on
 * the save's coroutine through awaitTask, so its checks run only after the save has ended.
 */
#include "AwaitTask.h"
#include "TestHttpServer.h"

#include "Library/DownloadManager.h"
#include "Library/FileCache.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Saves of large files: streamed to a part, resumed with Range after a cut, joined when
// asked twice, and only complete files become cache entries.
class TestDownloadManager : public QObject {
    Q_OBJECT
private:
    static ScriptedResponse answer(int status, const QByteArray &body, const HttpHeaders &headers = {})
    {
        ScriptedResponse response;
        response.status = status;
        response.body = body;
        response.headers = headers;
        return response;
    }

    // The letters a to z repeat, so bytes appended at a wrong offset show up as a mismatch when
    // the file is compared with the body.
    static QByteArray video()
    {
        QByteArray bytes;
        for (int i = 0; i < 300000; ++i)
            bytes.append(char('a' + i % 26));
        return bytes;
    }

    static QString readAll(const QString &path)
    {
        QFile file(path);
        // An unreadable file yields an empty string, which fails the comparison with the body.
        // fromLatin1 maps each byte to one character, so the comparison is byte by byte.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

    // Answers a Range request with 206 and the rest, or everything with 200.
    static ScriptedResponse ranged(const RecordedRequest &request, const QByteArray &body)
    {
        // Only the open-ended form bytes=N- is recognised. Any other Range value, or none, gets
        // the whole body with status 200.
        static const QRegularExpression form(QStringLiteral("bytes=(\\d+)-"));
        const auto match = form.match(QString::fromLatin1(request.header("Range")));
        if (!match.hasMatch())
            return answer(200, body, { { "Content-Type", "video/mp4" } });
        const qint64 from = match.captured(1).toLongLong();
        ScriptedResponse partial = answer(206, body.mid(from));
        // For bytes=120000- on the 300000-byte body, this sends the last 180000 bytes with
        // Content-Range bytes 120000-299999/300000.
        partial.headers << qMakePair(QByteArray("Content-Range"),
            "bytes " + QByteArray::number(from) + '-' + QByteArray::number(body.size() - 1) + '/'
                + QByteArray::number(body.size()));
        return partial;
    }

private slots:
    void interruptedSaveResumesOrStartsOver_data()
    {
        QTest::addColumn<bool>("serverResumes");
        QTest::newRow("206 appends the rest") << true;
        QTest::newRow("200 starts over") << false;
    }

    void interruptedSaveResumesOrStartsOver()
    {
        QFETCH(bool, serverResumes);
        QTemporaryDir folder;
        FileCache cache(folder.path());
        DownloadManager downloads(&cache);
        TestHttpServer server;
        const QByteArray body = video();
        int served = 0;
        // The first request is always cut mid-body. After that, served is past zero, so every
        // later request gets either the ranged answer or a full 200.
        server.setHandler([&](const RecordedRequest &request) {
            if (served++ == 0) {
                ScriptedResponse cut = ScriptedResponse::dropped(ScriptedResponse::Drop::MidBody, body);
                cut.headers = { { "Content-Type", "video/mp4" } };
                return cut;
            }
            return serverResumes ? ranged(request, body)
                                 : answer(200, body, { { "Content-Type", "video/mp4" } });
        });
        const QString url = server.url(QStringLiteral("/media/long.mp4"));

        const QString file = awaitTask(downloads.save(url));

        // After a 200, the save has to drop the bytes it already had and start again from zero. So
        // in both rows the file must equal the body exactly.
        QCOMPARE(readAll(file), QString::fromLatin1(body));
        const QList<RecordedRequest> requests = server.requestsTo(QStringLiteral("/media/long.mp4"));
        // One cut answer, then the rest; a busy machine may cut the next one too.
        QVERIFY(requests.size() >= 2);
        QVERIFY(!requests.at(0).hasHeader("Range"));
        QVERIFY(requests.last().header("Range").startsWith("bytes="));
        // The last request must ask for a later offset, so bytes=0- does not count as resuming.
        QVERIFY(requests.last().header("Range") != "bytes=0-");
        // Success leaves a cache entry pointing at the returned file, deletes the part file and
        // clears the running state for the URL.
        QCOMPARE(cache.getCached(url), std::optional<QString>(file));
        QVERIFY(!QFile::exists(downloads.partPath(url)));
        QVERIFY(!downloads.isRunning(url));
    }

    void rangeThatDoesNotFitStartsOver()
    {
        QTemporaryDir folder;
        FileCache cache(folder.path());
        DownloadManager downloads(&cache);
        TestHttpServer server;
        const QByteArray body = video();
        // Cut until the client asks for the rest (a busy machine may cut before any byte
        // arrived), then a 206 that claims a range from 0 although the rest was asked for.
        bool oddAnswerGiven = false;
        // Requests without Range are cut, the first request with Range gets the odd answer, and
        // every request after that is served properly.
        server.setHandler([&](const RecordedRequest &request) {
            if (oddAnswerGiven)
                return ranged(request, body);
            if (!request.hasHeader("Range"))
                return ScriptedResponse::dropped(ScriptedResponse::Drop::MidBody, body);
            oddAnswerGiven = true;
            // The Content-Range starts at 0, not at the offset that was asked for, so appending
            // these 10 bytes to the part would corrupt the file.
            return answer(206, body.left(10), { { "Content-Range", "bytes 0-9/300000" } });
        });
        const QString url = server.url(QStringLiteral("/media/odd.mp4"));
        const QString file = awaitTask(downloads.save(url));
        QCOMPARE(readAll(file), QString::fromLatin1(body));
        // The request after the odd answer starts over.
        const QList<RecordedRequest> requests = server.requestsTo(QStringLiteral("/media/odd.mp4"));
        qsizetype odd = 0;
        // odd stops at the first request carrying Range, which is the one given the odd answer.
        // The request after it must carry no Range.
        while (odd < requests.size() && !requests.at(odd).hasHeader("Range"))
            ++odd;
        QVERIFY(odd + 1 < requests.size());
        QVERIFY(!requests.at(odd + 1).hasHeader("Range"));
    }

    void failedSaveLeavesNoEntry()
    {
        QTemporaryDir folder;
        FileCache cache(folder.path());
        DownloadManager downloads(&cache);
        TestHttpServer server;
        server.respond(QStringLiteral("/media/gone.mp4"), ScriptedResponse::html("<h1>Not here</h1>", 404));
        const QString url = server.url(QStringLiteral("/media/gone.mp4"));
        QSignalSpy finished(&downloads, &DownloadManager::saveFinished);
        // A 404 must come back as FileCacheError, leave no entry, and emit saveFinished exactly
        // once with false as its second argument.
        QVERIFY_THROWS_EXCEPTION(FileCacheError, awaitTask(downloads.save(url)));
        QVERIFY(!cache.getCached(url));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.at(0).at(1).toBool(), false);
    }

    void secondSaveJoinsTheRunningOne()
    {
        QTemporaryDir folder;
        FileCache cache(folder.path());
        DownloadManager downloads(&cache);
        TestHttpServer server;
        ScriptedResponse slow = answer(200, video());
        // Six pieces of 50000 bytes sent 20 ms apart keep the first save running while the second
        // one is started.
        slow.pieceSize = 50000;
        slow.pieceInterval = std::chrono::milliseconds(20);
        server.respond(QStringLiteral("/media/slow.mp4"), slow);
        const QString url = server.url(QStringLiteral("/media/slow.mp4"));
        QSignalSpy progress(&downloads, &DownloadManager::progressChanged);

        QCoro::Task<QString> first = downloads.save(url);
        QVERIFY(downloads.isRunning(url));
        QCoro::Task<QString> second = downloads.save(url);
        const QString a = awaitTask(std::move(first));
        const QString b = awaitTask(std::move(second));

        QCOMPARE(a, b);
        // The second save joins the first, so both tasks return the same path and the server sees
        // a single request.
        QCOMPARE(server.requestsTo(QStringLiteral("/media/slow.mp4")).size(), 1);
        QVERIFY(progress.size() >= 3);
        // At least three progress signals arrive, and the progress map is empty once both saves
        // have ended.
        QVERIFY(downloads.progress().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestDownloadManager)
#include "tst_DownloadManager.moc"
