// Tutor math, three measures:
// - memory: the resident size the math engine adds once loaded and warmed up;
// - answer: a tutor answer with ten new formulas after warm-up, from its arrival to the
//   frame that shows all ten drawn (goal < 200 ms);
// - first frame: the tutor tab's first frame against the engine's loading, in a fresh
//   process (the frame must not wait for the engine);
// - long answers: answers of 100 to 1,000 new formulas, from arrival to the first frame that
//   shows them (goal < 1 s for 1,000), and how that time grows with the formulas.
// The screen measures run in a child process of this one, so that each starts cold.
#include "TestHome.h"
#include "TestQml.h"

#include "Student/Tutor/LiveTeacherAudioState.h"
#include "Student/Tutor/MathRenderer.h"
#include "Student/Tutor/TutorMarkdown.h"
#include "Student/Tutor/TutorMessageModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// Processor time of the whole process (all threads), in ms: on a shared machine this says
// what the work costs, where the wall clock also counts the time others held the processor.
double cpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// Runs the event loop until `condition` holds, checking it every 5 ms (no busy wait, so
// that the processor time measured is the app's own).
bool waitFor(const std::function<bool()> &condition, int ms)
{
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer timer;
    timer.start();
    bool met = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        met = condition();
        if (met || timer.elapsed() > ms)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return met;
}

QString answerWith(const QStringList &formulas)
{
    QString text = QStringLiteral("## Worked steps\n\n");
    for (int i = 0; i < formulas.size(); ++i)
        text += i % 3 == 2 ? QStringLiteral("Then\n\n$$%1$$\n\n").arg(formulas.at(i))
                           : QStringLiteral("Step %1 uses $%2$ here.\n\n").arg(i + 1).arg(formulas.at(i));
    return text;
}

// Ten formulas of the kind tutors write, made new by `salt` so that no cache helps.
QStringList formulas(const QString &salt)
{
    return {
        QStringLiteral("x = \\frac{-b \\pm \\sqrt{b^2 - 4ac}}{2a} + %1").arg(salt),
        QStringLiteral("\\Delta_{%1} = b^2 - 4ac").arg(salt),
        QStringLiteral("\\int_0^{%1} x^2 \\, dx = \\frac{%1^3}{3}").arg(salt),
        QStringLiteral("\\sum_{n=1}^{\\infty} \\frac{1}{n^2} = \\frac{\\pi^2}{6} %1").arg(salt),
        QStringLiteral("\\lim_{x \\to %1} \\frac{\\sin x}{x}").arg(salt),
        QStringLiteral("a_{%1} = a_1 + (n - 1) d").arg(salt),
        QStringLiteral("\\begin{pmatrix} %1 & 2 \\\\ 3 & 4 \\end{pmatrix}").arg(salt),
        QStringLiteral("\\sqrt[3]{%1} \\approx 1.26").arg(salt),
        QStringLiteral("\\vec F = m \\vec a, \\; m = %1\\,\\mathrm{kg}").arg(salt),
        QStringLiteral("\\left( \\frac{%1}{2} \\right)^2 = \\frac{%1^2}{4}").arg(salt),
    };
}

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

LiveTeacherAudioState *tutorOf(QQuickWindow *window)
{
    const QList<LiveTeacherAudioState *> states = window->findChildren<LiveTeacherAudioState *>();
    if (!states.isEmpty())
        return states.first();
    QList<QQuickItem *> pending { window->contentItem() };
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        if (auto *state = item->property("tutorState").value<LiveTeacherAudioState *>())
            return state;
        pending << item->childItems();
    }
    return nullptr;
}

// Whether a bubble's text holds `text`.
bool textShown(QQuickWindow *window, const QString &text)
{
    QList<QQuickItem *> pending { window->contentItem() };
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        pending << item->childItems();
        auto *document = item->objectName() == QLatin1String("messageText")
            ? item->property("textDocument").value<QQuickTextDocument *>()
            : nullptr;
        if (document && document->textDocument()->toPlainText().contains(text))
            return true;
    }
    return false;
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

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--screen")))
        return screen();
    const int failed = memory();
    if (failed)
        return failed;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), { QStringLiteral("--screen") });
    child.waitForFinished(120000);
    return child.exitCode();
}
