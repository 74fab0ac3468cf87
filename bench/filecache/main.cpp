// Measures the file cache: put and get of small and large bodies with the cache full,
// and a large download from a loopback server into the cache against curl fetching the
// same URL to /dev/null. Prints medians in milliseconds, the throughput ratio and the
// peak memory before and after the download, which must stay flat.
#include "Library/FileCache.h"
#include "StreamingServer.h"
#include "Timing.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

using namespace std::chrono_literals;

namespace {

using Timing::median;
using Timing::millisecondsOf;

constexpr qint64 downloadSize = 200LL * 1024 * 1024;
constexpr int downloadRuns = 5;

qint64 peakRssKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The download's size, or -1 with the reason printed.
QCoro::Task<qint64> fetchInto(FileCache &cache, QUrl url)
{
    try {
        const QString file = co_await cache.download(url, QStringLiteral("bench/big"));
        co_return QFile(file).size();
    } catch (const FileCacheError &error) {
        std::printf("download failed: %s\n", qPrintable(error.message()));
        co_return -1;
    }
}

double curlMilliseconds(const QString &url, const QString &output)
{
    return millisecondsOf([&] {
        if (QProcess::execute(
                QStringLiteral("curl"), { QStringLiteral("-s"), QStringLiteral("-o"), output, url })
            != 0)
            std::printf("curl failed\n");
    });
}

void benchDownload(FileCache &cache, const QString &folder)
{
    StreamingServer server(downloadSize);
    const QString url = QStringLiteral("http://127.0.0.1:%1/big").arg(server.port());
    // curl to a file in the cache's folder shows what the disk itself costs.
    const QString curlFile = folder + QStringLiteral("/curl.out");
    QList<double> curlNullTimes;
    QList<double> curlFileTimes;
    QList<double> cacheTimes;
    const qint64 rssBefore = peakRssKb();
    for (int run = 0; run < downloadRuns; ++run) {
        curlNullTimes << curlMilliseconds(url, QStringLiteral("/dev/null"));
        curlFileTimes << curlMilliseconds(url, curlFile);
        QFile::remove(curlFile);
        qint64 size = 0;
        cacheTimes << millisecondsOf([&] { size = QCoro::waitFor(fetchInto(cache, QUrl(url))); });
        if (size != downloadSize)
            std::printf("download size %lld, expected %lld\n", size, downloadSize);
    }
    const qint64 rssAfter = peakRssKb();
    const double megabytes = double(downloadSize) / (1024 * 1024);
    const auto rate = [&](const QList<double> &times) { return megabytes / (median(times) / 1000); };
    std::printf("download %.0f MB (median of %d): curl to /dev/null %.0f MB/s, curl to a file %.0f MB/s, "
                "file cache %.0f MB/s\n",
        megabytes, downloadRuns, rate(curlNullTimes), rate(curlFileTimes), rate(cacheTimes));
    std::printf("ratio file cache / curl to /dev/null %.2f (goal >= 0.80); / curl to a file %.2f\n",
        rate(cacheTimes) / rate(curlNullTimes), rate(cacheTimes) / rate(curlFileTimes));
    std::printf("peak RSS: %lld MB before the downloads, %lld MB after (+%lld MB)\n", rssBefore / 1024,
        rssAfter / 1024, (rssAfter - rssBefore) / 1024);
}

void benchPutAndGet(FileCache &cache, const char *label, qsizetype size, int runs)
{
    const QByteArray body(size, 'x');
    QList<double> puts;
    QList<double> gets;
    for (int run = 0; run < runs; ++run) {
        const QString key = QStringLiteral("bench/%1").arg(run % FileCache::maxEntries);
        puts << millisecondsOf([&] { cache.put(key, body, 3600s); });
        // The clean-up that a put schedules runs here, outside the timings.
        QCoreApplication::processEvents();
        QByteArray read;
        gets << millisecondsOf([&] {
            QFile file(cache.getCached(key).value_or(QString()));
            if (file.open(QIODevice::ReadOnly))
                read = file.readAll();
        });
        if (read.size() != size)
            std::printf("get %s read %lld bytes\n", label, qint64(read.size()));
    }
    std::printf("%s body, %d entries present (median of %d): put %.3f ms, get %.3f ms%s\n", label,
        FileCache::maxEntries, runs, median(puts), median(gets), size >= 1024 * 1024 ? " (goal < 5 ms)" : "");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    FileCache cache(folder.path());

    // First, so that the peak memory before it is not raised by the bodies below.
    benchDownload(cache, folder.path());

    const QByteArray small(1024, 'x');
    for (int i = 0; i < FileCache::maxEntries; ++i)
        cache.put(QStringLiteral("bench/%1").arg(i), small, 3600s);
    benchPutAndGet(cache, "1 KB", 1024, 401);
    benchPutAndGet(cache, "1 MB", 1024 * 1024, 101);
    return 0;
}
