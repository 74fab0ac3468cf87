// Runs the app probe and the blank-window probe alternately and prints the ratio of their
// median cold-start times and their peak resident memory. With --empty-cache every run
// starts with an empty cache folder (no QML or shader cache), as the first start after
// an install does.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {
struct Run {
    double ms;
    long peakKb;
};

Run runOnce(const QByteArray &program)
{
    QElapsedTimer timer;
    timer.start();
    const pid_t pid = fork();
    if (pid == 0) {
        // The probes' console lines would only bury the figures.
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execl(program.constData(), program.constData(), static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage {};
    wait4(pid, &status, 0, &usage);
    return { timer.nsecsElapsed() / 1e6, usage.ru_maxrss };
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString dir = QCoreApplication::applicationDirPath();
    const QByteArray appProbe = QDir(dir).filePath(QStringLiteral("bench_startup_app")).toLocal8Bit();
    const QByteArray blankProbe = QDir(dir).filePath(QStringLiteral("bench_startup_blank")).toLocal8Bit();

    // A private home so the app starts signed out with no settings of the user's.
    const bool emptyCache = app.arguments().contains(QStringLiteral("--empty-cache"));
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + QStringLiteral("/config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());

    int cacheCount = 0;
    const auto freshCacheIfAsked = [&] {
        if (emptyCache)
            qputenv(
                "XDG_CACHE_HOME", (home.path() + QStringLiteral("/cache%1").arg(++cacheCount)).toLocal8Bit());
    };

    const int rounds = 15;
    std::vector<double> appMs, blankMs;
    long appPeak = 0, blankPeak = 0;
    runOnce(appProbe); // warm the disk cache for both, so that neither pays for it alone
    runOnce(blankProbe);
    for (int i = 0; i < rounds; ++i) {
        freshCacheIfAsked();
        const Run a = runOnce(appProbe);
        freshCacheIfAsked();
        const Run b = runOnce(blankProbe);
        appMs.push_back(a.ms);
        blankMs.push_back(b.ms);
        appPeak = std::max(appPeak, a.peakKb);
        blankPeak = std::max(blankPeak, b.peakKb);
    }
    const double ratio = median(appMs) / median(blankMs);
    std::printf("startup%s: app %.1f ms, blank window %.1f ms (medians of %d), ratio %.2f (goal <= 1.2)\n",
        emptyCache ? " (empty caches)" : "", median(appMs), median(blankMs), rounds, ratio);
    std::printf("peak RSS: app %.1f MB, blank window %.1f MB\n", appPeak / 1024.0, blankPeak / 1024.0);
    return 0;
}
