// Measures an offline save: a 200 MB video from a loopback server saved through the
// download manager (part file, flush, rename, index row) against curl writing the same
// file followed by a flush of it to the disk, which is the same durability. Prints the
// medians, their ratio (goal >= 0.8) and how far the resident memory moved during the
// saves (goal within 20 MB).
#include "Library/FileCache.h"
#include "Media/DownloadManager.h"
#include "StreamingServer.h"
#include "Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

using Timing::median;
using Timing::millisecondsOf;

constexpr qint64 videoSize = 200LL * 1024 * 1024;
constexpr int runs = 5;

// The resident memory now, in kilobytes.
qint64 residentKb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLongLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

QCoro::Task<qint64> save(DownloadManager &downloads, QString url)
{
    try {
        const QString file = co_await downloads.save(url);
        co_return QFile(file).size();
    } catch (const FileCacheError &error) {
        std::printf("save failed: %s\n", qPrintable(error.message()));
        co_return -1;
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    FileCache cache(folder.path());
    DownloadManager downloads(&cache);
    StreamingServer server(videoSize);
    const QString curlFile = folder.filePath(QStringLiteral("curl.out"));

    QList<double> curlTimes;
    QList<double> saveTimes;
    const qint64 before = residentKb();
    qint64 lowest = before;
    qint64 highest = before;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] {
        const qint64 now = residentKb();
        lowest = std::min(lowest, now);
        highest = std::max(highest, now);
    });
    sampler.start(20);
    for (int run = 0; run < runs; ++run) {
        curlTimes << millisecondsOf([&] {
            const QString command = QStringLiteral("curl -s -o '%1' 'http://127.0.0.1:%2/v' && sync '%1'")
                                        .arg(curlFile)
                                        .arg(server.port());
            if (QProcess::execute(QStringLiteral("sh"), { QStringLiteral("-c"), command }) != 0)
                std::printf("curl failed\n");
        });
        QFile::remove(curlFile);
        // A new address each run: the manager would find the earlier copy otherwise.
        const QString url = QStringLiteral("http://127.0.0.1:%1/video-%2").arg(server.port()).arg(run);
        qint64 size = 0;
        saveTimes << millisecondsOf([&] { size = QCoro::waitFor(save(downloads, url)); });
        if (size != videoSize)
            std::printf("saved %lld bytes, expected %lld\n", size, videoSize);
        cache.remove(url);
    }
    const double megabytes = double(videoSize) / (1024 * 1024);
    const auto rate = [&](const QList<double> &times) { return megabytes / (median(times) / 1000); };
    std::printf("save %.0f MB (median of %d): curl + sync %.0f MB/s, download manager %.0f MB/s\n", megabytes,
        runs, rate(curlTimes), rate(saveTimes));
    std::printf(
        "ratio download manager / curl + sync %.2f (goal >= 0.80)\n", rate(saveTimes) / rate(curlTimes));
    std::printf("resident memory during the saves: %lld MB before, %+lld / %+lld MB (goal within 20 MB)\n",
        before / 1024, (lowest - before) / 1024, (highest - before) / 1024);
    return 0;
}
