// The document viewer on a generated 200-page document: milliseconds from opening it to
// the first frame that shows a page, and the 95th percentile of the frame times while it
// scrolls, for PDFScreen.qml against Qt's PdfMultiPageView (QtQuick.Pdf) of the same file
// in a window of the same size. Prints medians of a few runs of each and the ratios
// (goal: at most 1x, that is no slower than Qt's own view).
#include "TestQml.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>

namespace {

constexpr int pageCount = 200;
constexpr int runs = 3;
constexpr int scrollFrames = 300;
constexpr double scrollStep = 60;

// Pages of a worksheet: a heading, lines of text and a few shapes, as a tutorial's
// resource guide has them.
void writeDocument(const QString &path)
{
    // At 300 dpi every coordinate below is in the writer's device pixels, so the 60 text lines run
    // from y 350 to 350 + 59 * 50 = 3300.
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(300);
    QPainter painter(&writer);
    const QRect area = painter.viewport();
    for (int page = 0; page < pageCount; ++page) {
        // The writer starts on its first page, so a new page is opened only before the second and
        // later ones.
        if (page > 0)
            writer.newPage();
        // The painter still holds the previous page's 10-point body font here, so the heading size
        // is set again on every page.
        QFont heading = painter.font();
        heading.setPointSize(20);
        painter.setFont(heading);
        painter.drawText(100, 200, QStringLiteral("Worksheet page %1").arg(page + 1));
        QFont body = heading;
        body.setPointSize(10);
        painter.setFont(body);
        for (int line = 0; line < 60; ++line)
            painter.drawText(100, 350 + line * 50,
                QStringLiteral("%1. Solve for x: %2x + %3 = %4, then check the answer by substitution.")
                    .arg(line + 1)
                    .arg(page % 7 + 2)
                    .arg(line * 3)
                    .arg(page + line));
        painter.setPen(QPen(Qt::darkBlue, 6));
        // Eight 400 by 200 ellipses step 40 right and 300 down from area.width() - 700, the last
        // starting at y 2500.
        for (int shape = 0; shape < 8; ++shape)
            painter.drawEllipse(QRect(area.width() - 700 + shape * 40, 400 + shape * 300, 400, 200));
    }
}

struct Measure {
    // -1 means not measured: firstPageMs if open fails, p95FrameMs if no scroller is found or no
    // frame is timed.
    double firstPageMs = -1;
    double p95FrameMs = -1;
};

// Status 1 is Image.Ready, so an image counts as a page only once it has loaded a non-empty source
// and is wider than 100, which skips small icons.
bool showsAPage(QQuickItem *root)
{
    for (QQuickItem *item : TestQml::visualTree(root)) {
        if (item->inherits("QQuickImage") && item->isVisible() && item->width() > 100
            && item->property("status").toInt() == 1 && !item->property("source").toUrl().isEmpty())
            return true;
    }
    return false;
}

// Picks the first Flickable whose content is over ten window heights tall, e.g. more than 7000 in
// a 700-high view, which passes over smaller flickables that are not the page list.
QQuickItem *scroller(QQuickItem *root)
{
    for (QQuickItem *item : TestQml::visualTree(root)) {
        if (item->inherits("QQuickFlickable")
            && item->property("contentHeight").toDouble() > 10 * item->height())
            return item;
    }
    return nullptr;
}

// Returns on success or on timeout alike; callers read the outcome from their own state. Each pass
// handles events for up to 5 ms.
void waitFor(const std::function<bool()> &done, int limitMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Opens the document with `open` in `window` (already showing one frame), then scrolls.
Measure measure(QQuickWindow *window, const std::function<void()> &open)
{
    Measure result;
    QElapsedTimer clock;
    // Atomic because both flags are written from directly connected slots, which run on the thread
    // that renders, not the one that reads them.
    std::atomic<bool> pageInFrame = false;
    std::atomic<qint64> firstPageAt = -1;
    QList<qint64> swaps;
    // Synchronizing comes before the frame's swap, so the flag set here tells the swap handler
    // whether that very frame holds a page.
    const QMetaObject::Connection syncing = QObject::connect(
        window, &QQuickWindow::beforeSynchronizing, window,
        [&] { pageInFrame = showsAPage(window->contentItem()); }, Qt::DirectConnection);
    const QMetaObject::Connection swapping = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            if (pageInFrame && firstPageAt < 0)
                firstPageAt = clock.nsecsElapsed();
        },
        Qt::DirectConnection);
    // Started before open() so the first-page time includes the loading call itself.
    clock.start();
    open();
    waitFor([&] { return firstPageAt >= 0; }, 60000);
    result.firstPageMs = double(firstPageAt.load()) / 1e6;

    QQuickItem *pages = scroller(window->contentItem());
    if (!pages)
        return result;
    // One step per frame, the next asked for once the last is on the screen.
    const QMetaObject::Connection stepping
        = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
              swaps.append(clock.nsecsElapsed());
              // One step at 128 plus one on each of swaps 1 to 300 gives 301 steps; waiting stops
              // at 301 swaps.
              if (swaps.size() <= scrollFrames)
                  pages->setProperty("contentY", pages->property("contentY").toDouble() + scrollStep);
          });
    pages->setProperty("contentY", pages->property("contentY").toDouble() + scrollStep);
    waitFor([&] { return swaps.size() > scrollFrames; }, 120000);
    // All three lambdas capture locals by reference, so they are disconnected before this function
    // returns.
    QObject::disconnect(syncing);
    QObject::disconnect(swapping);
    QObject::disconnect(stepping);

    QList<double> frames;
    // 301 swap times give 300 intervals between consecutive frames.
    for (qsizetype i = 1; i < swaps.size(); ++i)
        frames.append(double(swaps.at(i) - swaps.at(i - 1)) / 1e6);
    std::sort(frames.begin(), frames.end());
    if (!frames.isEmpty())
        result.p95FrameMs = frames.at(qsizetype(double(frames.size() - 1) * 0.95));
    return result;
}

void waitForFirstFrame(QQuickWindow *window)
{
    bool shown = false;
    const QMetaObject::Connection once
        = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { shown = true; });
    // update() requests a frame so frameSwapped fires even when nothing has changed.
    window->update();
    waitFor([&] { return shown; }, 10000);
    QObject::disconnect(once);
}

Measure ours(const QString &path)
{
    // The engine, and the window it shows, are destroyed on return, so each run starts with a new
    // window.
    QQmlApplicationEngine engine;
    QQuickWindow *window = TestQml::show(engine);
    if (!window)
        return {};
    waitForFirstFrame(window);
    const QVariant screen = QStringLiteral("qrc:/qt/qml/Kestrune/Student/Tutorials/PDFScreen.qml");
    const QVariant arguments = QVariantMap { { QStringLiteral("path"), path } };
    return measure(window, [&] {
        QVariant page;
        // The window's open method is called with the screen's URL and its arguments; its return
        // value is not used.
        QMetaObject::invokeMethod(window, "open", Q_RETURN_ARG(QVariant, page), Q_ARG(QVariant, screen),
            Q_ARG(QVariant, arguments));
    });
}

Measure qtsOwn(const QString &path)
{
    QQmlApplicationEngine engine;
    // The source alias lets measure() load the file by setting one property on the window.
    engine.loadData(QByteArrayLiteral(R"(
        import QtQuick
        import QtQuick.Controls
        import QtQuick.Pdf
        ApplicationWindow {
            width: 1000
            height: 700
            visible: true
            property alias source: document.source
            PdfDocument { id: document }
            PdfMultiPageView {
                anchors.fill: parent
                document: document
            }
        })"));
    auto *window = engine.rootObjects().isEmpty()
        ? nullptr
        : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return {};
    waitForFirstFrame(window);
    return measure(window, [&] { window->setProperty("source", QUrl::fromLocalFile(path)); });
}

// Takes the upper middle value for an even count; with 3 runs that is index 1. An empty list gives
// -1.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? -1 : values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    // The temporary folder is both the private home and the place the PDF is written.
    QTemporaryDir home;
    for (const char *name : { "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME" })
        qputenv(name, home.path().toUtf8());
    QApplication app(argc, argv);
    const QString path = home.filePath(QStringLiteral("worksheets.pdf"));
    writeDocument(path);

    QList<double> oursFirst, oursFrame, qtFirst, qtFrame;
    // Each run measures both views in turn, so drift over the session affects both equally.
    for (int run = 0; run < runs; ++run) {
        const Measure a = ours(path);
        const Measure b = qtsOwn(path);
        oursFirst << a.firstPageMs;
        oursFrame << a.p95FrameMs;
        qtFirst << b.firstPageMs;
        qtFrame << b.p95FrameMs;
        std::fprintf(stderr,
            "run %d: PDFScreen first page %.1f ms, p95 frame %.1f ms; Qt's view %.1f ms, %.1f ms\n", run + 1,
            a.firstPageMs, a.p95FrameMs, b.firstPageMs, b.p95FrameMs);
    }
    // A ratio above 1 means PDFScreen is slower, e.g. 300 ms against 200 ms prints 1.50x.
    const double of = median(oursFirst), op = median(oursFrame), qf = median(qtFirst), qp = median(qtFrame);
    std::fprintf(stderr, "first page shown:    PDFScreen %8.1f ms  Qt's PdfMultiPageView %8.1f ms  %.2fx\n",
        of, qf, of / qf);
    std::fprintf(stderr, "scroll frame (p95):  PDFScreen %8.1f ms  Qt's PdfMultiPageView %8.1f ms  %.2fx\n",
        op, qp, op / qp);
    std::fprintf(stderr, "(%d pages, %d frames of %.0f px, median of %d runs)\n", pageCount, scrollFrames,
        scrollStep, runs);
    return 0;
}
