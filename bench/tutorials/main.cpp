// Measures the tutorials screen's pieces: the first frame of a list of 10,000 tutorial
// cards against one of 10 (goal: at most twice as long), and the resident memory while a
// 500 MB video is saved offline through the download manager (goal: flat within 20 MB).
// Tap-to-first-frame against gst-launch is measured by hand (see the issue's notes).
#include "Library/DownloadManager.h"
#include "Library/FileCache.h"
#include "StreamingServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(KestrunePlugin)

namespace {

qint64 currentRssKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Milliseconds from loading a window with `count` tutorial cards to its first frame.
double firstFrameMs(int count)
{
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral(":/qt/qml"));
    QElapsedTimer timer;
    timer.start();
    engine.loadData(QStringLiteral(R"(
        import QtQuick
        import QtQuick.Controls
        import Kestrune
        ApplicationWindow {
            width: 1000; height: 700; visible: true
            ListView {
                anchors.fill: parent
                spacing: 10
                model: { const list = []; for (let i = 0; i < %1; ++i) list.push({ id: i, title: "Tutorial " + i,
                    sub_title: "Part " + i, video_url: "http://127.0.0.1:1/v" + i + ".mp4" }); return list }
                delegate: TutorialCard {
                    required property var modelData
                    width: ListView.view.width
                    record: modelData
                }
            }
        })")
                        .arg(count)
                        .toUtf8());
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return -1;
    bool swapped = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { swapped = true; });
    while (!swapped && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QList<double> shortList, longList;
    for (int run = 0; run < 3; ++run) {
        shortList << firstFrameMs(10);
        longList << firstFrameMs(10000);
    }
    std::sort(shortList.begin(), shortList.end());
    std::sort(longList.begin(), longList.end());
    std::printf("first frame, 10 tutorials: %.1f ms; 10,000 tutorials: %.1f ms; ratio %.2f (goal <= 2)\n",
        shortList[1], longList[1], longList[1] / shortList[1]);

    constexpr qint64 size = 500LL * 1024 * 1024;
    StreamingServer server(size);
    QTemporaryDir folder;
    FileCache cache(folder.path());
    DownloadManager downloads(&cache);
    const QString url = QStringLiteral("http://127.0.0.1:%1/big.mp4").arg(server.port());
    const qint64 before = currentRssKb();
    qint64 peak = before;
    QTimer sampler;
    QObject::connect(&sampler, &QTimer::timeout, [&] { peak = std::max(peak, currentRssKb()); });
    sampler.start(50);
    QElapsedTimer timer;
    timer.start();
    bool done = false;
    QString file;
    [](DownloadManager *downloads, QString url, bool *done, QString *file) -> QCoro::Task<void> {
        try {
            *file = co_await downloads->save(url);
        } catch (const std::exception &error) {
            std::printf("save failed: %s\n", error.what());
        }
        *done = true;
    }(&downloads, url, &done, &file);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::printf("saved %lld MB in %.1f s; RSS before %lld MB, peak %lld MB, growth %lld MB (goal <= 20)\n",
        QFile(file).size() / (1024 * 1024), double(timer.elapsed()) / 1000.0, before / 1024, peak / 1024,
        (peak - before) / 1024);
    return 0;
}
