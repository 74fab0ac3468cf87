// Tutor math, five measures:
// - memory: the resident size the math engine adds once loaded and warmed up;
// - answer: a tutor answer with ten new formulas after warm-up, from its arrival to the
//   frame that shows all ten drawn (goal < 200 ms);
// - first frame: the tutor tab's first frame against the engine's loading, in a fresh
//   process (the frame must not wait for the engine);
// - long answers: answers of 100 to 1,000 new formulas, from arrival to the first frame that
//   shows them (goal < 1 s for 1,000), and how that time grows with the formulas;
// - scroll: 200 bubbles scrolled end to end, the 95th percentile frame with math against the
//   same list without (scroll.cpp);
// - answers at the limits: Markdown of 56 KB, matrices, the worker against Node (limits.cpp).
// The screen measures run in a child process of this one, so that each starts cold.
#include "TestHome.h"
#include "TestQml.h"
#include "TutorBench.h"

#include "Student/Tutor/LiveTeacherAudioState.h"
#include "Student/Tutor/MathRenderer.h"
#include "Student/Tutor/TutorMarkdown.h"
#include "Student/Tutor/TutorMessageModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>

using namespace TutorBench;

namespace {

// An answer of `count` new formulas in short paragraphs, ending in `marker`.
QString longAnswer(int count, const QString &marker)
{
    QString text;
    for (int i = 0; i < count; ++i)
        text += i % 10 == 9 ? QStringLiteral("$$\\frac{%1}{%2} = y_{%1}$$\n\n").arg(i).arg(marker)
                            : QStringLiteral("Step $x_{%1} + %2$ then ").arg(i).arg(marker);
    return text + marker;
}

int memory()
{
    const double before = residentMb();
    MathRenderer *renderer = MathRenderer::instance();
    QElapsedTimer clock;
    clock.start();
    if (!renderer->waitUntilReady()) {
        std::printf("math engine failed to load\n");
        return 1;
    }
    const qint64 loaded = clock.elapsed();
    for (const QString &salt : { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") })
        for (const QString &tex : formulas(salt))
            renderer->renderNow(tex, false);
    const double after = residentMb();
    std::printf("engine load: %lld ms\n", loaded);
    std::printf("engine memory: %.1f MB resident added (goal < 80 MB; %.1f -> %.1f MB, 30 formulas drawn)\n",
        after - before, before, after);
    QElapsedTimer warm;
    warm.start();
    const double cpu = cpuMs();
    for (const QString &tex : formulas(QStringLiteral("4")))
        renderer->renderNow(tex, false);
    std::printf("engine alone, warm: %.1f ms per formula (%.1f ms of processor time)\n",
        warm.elapsed() / 10.0, (cpuMs() - cpu) / 10.0);
    return 0;
}

// Formula pictures drawn in the window's bubbles (loaded images in their documents) whose
// TeX holds `salt`.
int picturesShown(QQuickWindow *window, const QString &salt)
{
    int shown = 0;
    QList<QQuickItem *> pending { window->contentItem() };
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        pending << item->childItems();
        if (item->objectName() != QLatin1String("messageText"))
            continue;
        auto *document = item->property("textDocument").value<QQuickTextDocument *>();
        if (!document)
            continue;
        QTextDocument *text = document->textDocument();
        for (QTextBlock block = text->begin(); block.isValid(); block = block.next())
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                if (!format.isImageFormat())
                    continue;
                const QString name = format.toImageFormat().name();
                const QVariant picture = text->resource(QTextDocument::ImageResource, QUrl(name));
                const auto image = TutorMarkdown::parseImageName(name);
                if (image && image->math.tex.contains(salt) && picture.isValid())
                    ++shown;
            }
    }
    return shown;
}

// When the window's next frame is shown, on `timer`; -1 when none comes.
qint64 nextFrame(QQuickWindow *window, const QElapsedTimer &timer)
{
    qint64 drawn = -1;
    auto frame
        = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { drawn = timer.elapsed(); });
    window->update();
    waitFor([&] { return drawn >= 0; }, 10000);
    QObject::disconnect(frame);
    return drawn;
}

int screen()
{
    TestHome::writeSettings(QStringLiteral("http://127.0.0.1:9/crm/api"));
    QElapsedTimer clock;
    clock.start();
    QQmlApplicationEngine engine;
    QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Tutor/LiveTeacherAudio"));
    if (!window)
        return 1;
    qint64 firstFrame = -1;
    bool readyAtFirstFrame = false;
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        if (firstFrame < 0) {
            firstFrame = clock.elapsed();
            readyAtFirstFrame = MathRenderer::instance()->isReady();
        }
    });
    qint64 ready = -1;
    QObject::connect(
        MathRenderer::instance(), &MathRenderer::ready, window, [&] { ready = clock.elapsed(); });
    LiveTeacherAudioState *tutor = nullptr;
    if (!waitFor([&] { return firstFrame >= 0 && (tutor = tutorOf(window)); }, 20000))
        return 1;
    waitFor([&] { return ready >= 0; }, 20000);
    std::printf("first frame of the tutor tab: %lld ms; math engine ready: %lld ms; engine ready at the "
                "first frame: %s\n",
        firstFrame, ready,
        readyAtFirstFrame ? "yes (it did not hold the frame, but check)" : "no (the frame did not wait)");

    // Warm-up answer, then the measured one.
    double answerCpu = 0;
    // With math, or the same answer with its dollars taken out (TeX shown as text).
    auto answer = [&](const QString &salt, bool math = true) {
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuMs();
        QString text = answerWith(formulas(salt));
        if (!math)
            text.remove(u'$');
        tutor->messages()->append(QStringLiteral("assistant"), text, std::nullopt);
        const bool shown = waitFor(
            [&] { return math ? picturesShown(window, salt) >= 10 : textShown(window, salt); }, 30000);
        if (!shown)
            return qint64(-1);
        const qint64 drawn = nextFrame(window, timer);
        answerCpu = cpuMs() - cpu;
        return drawn;
    };
    const qint64 warm = answer(QStringLiteral("101"));
    std::printf("warm-up answer (10 formulas): %lld ms\n", warm);
    qint64 best = -1;
    qint64 total = 0;
    double cpuTotal = 0;
    for (int round = 0; round < 3; ++round) {
        const qint64 spent = answer(QString::number(202 + 101 * round));
        total += spent;
        cpuTotal += answerCpu;
        best = best < 0 || spent < best ? spent : best;
    }
    // A picture of the last answer, to look at by eye: bench_math --screen --picture file.png
    const qsizetype pictureAt = QCoreApplication::arguments().indexOf(QStringLiteral("--picture"));
    if (pictureAt > 0 && pictureAt + 1 < QCoreApplication::arguments().size())
        window->grabWindow().save(QCoreApplication::arguments().at(pictureAt + 1));
    // Long answers: arrival to the first frame that shows them (formulas drawn later).
    auto firstFrameOf = [&](int count, const QString &marker) {
        QElapsedTimer timer;
        timer.start();
        tutor->messages()->append(QStringLiteral("assistant"), longAnswer(count, marker), std::nullopt);
        if (!waitFor([&] { return textShown(window, marker); }, 60000))
            return qint64(-1);
        return nextFrame(window, timer);
    };
    firstFrameOf(1000, QStringLiteral("w0"));
    qint64 long100 = 0;
    for (const int count : { 100, 300, 1000 }) {
        const qint64 spent = firstFrameOf(count, QStringLiteral("n%1").arg(count));
        if (count == 100)
            long100 = spent;
        std::printf("answer with %d new formulas after warm-up, arrival to its first frame: %lld ms%s\n",
            count, spent, count == 1000 ? " (goal < 1000 ms)" : "");
        if (count == 1000 && long100 > 0)
            std::printf(
                "growth from 100 to 1,000 formulas: %.1f times (linear: 10)\n", double(spent) / long100);
    }
    const qint64 plain = answer(QStringLiteral("505"), false);
    std::printf("the same answer without math, for comparison: %lld ms, %.0f ms of processor time\n", plain,
        answerCpu);
    std::printf("answer with 10 new formulas after warm-up, arrival to the frame showing them: %.0f ms mean, "
                "%lld ms best, %.0f ms of processor time (goal < 200 ms)\n",
        total / 3.0, best, cpuTotal / 3);
    return 0;
}

// This program again with `mode`, in a child process of its own so that each measure starts
// cold; its output is printed and handed back, empty when the child failed.
QByteArray child(const QString &mode)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), { mode });
    process.waitForFinished(900000);
    const QByteArray output = process.readAllStandardOutput();
    std::fwrite(output.constData(), 1, size_t(output.size()), stdout);
    std::fflush(stdout);
    const bool ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return ok ? output : QByteArray();
}

// The 95th percentile printed by a scroll child; -1 when there is none.
double scrollPercentile(const QByteArray &output)
{
    const QRegularExpressionMatch match
        = QRegularExpression(QStringLiteral("95th percentile (\\d+) ms")).match(QString::fromUtf8(output));
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

} // namespace

int scroll(bool math);
int limits(const QString &mode);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--screen")))
        return screen();
    if (app.arguments().contains(QStringLiteral("--scroll")))
        return scroll(true);
    if (app.arguments().contains(QStringLiteral("--scroll-without-math")))
        return scroll(false);
    for (const QString &mode :
        { QStringLiteral("--markdown"), QStringLiteral("--matrices"), QStringLiteral("--node") })
        if (app.arguments().contains(mode))
            return limits(mode);
    const int failed = memory();
    if (failed)
        return failed;
    if (child(QStringLiteral("--screen")).isEmpty())
        return 1;
    for (const QString &mode :
        { QStringLiteral("--node"), QStringLiteral("--markdown"), QStringLiteral("--matrices") })
        if (child(mode).isEmpty())
            return 1;
    const double withMath = scrollPercentile(child(QStringLiteral("--scroll")));
    const double withoutMath = scrollPercentile(child(QStringLiteral("--scroll-without-math")));
    if (withMath <= 0 || withoutMath <= 0)
        return 1;
    std::printf(
        "tutor scroll: 95th percentile frame with math / without: %.2fx (goal: under 16 ms, or near 1x)\n",
        withMath / withoutMath);
    return 0;
}
