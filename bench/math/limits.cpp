// Tutor answers at the limits, each in a process of its own:
// - markdown: the longest step of the GUI thread while a 56 KB answer of links, of tables and
//   of escapes arrives and is shown (goal < 50 ms), and the time until it is shown;
// - matrices: four answers of twelve 10x10 matrices of fractions shown in turn, the peak
//   resident memory of the app and of its math worker together (goal < 1,000 MB), and
//   whether the answer after them still shows its formula;
// - node: the worker's time per formula against MathJax in Node on the same formulas
//   (goal <= 2x; the worker also draws each picture).
#include "TestHome.h"
#include "TestQml.h"
#include "TutorBench.h"

#include "Student/Tutor/LiveTeacherAudioState.h"
#include "Student/Tutor/MathRenderer.h"
#include "Student/Tutor/TutorMessageModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTextDocument>
#include <QTimer>

#include <cstdio>

using namespace TutorBench;

namespace {

// The peak resident memory of a process, in MB (VmHWM); 0 when it has gone.
double peakMb(qint64 processId)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(processId));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.simplified().split(' ').value(1).toDouble() / 1024;
    return 0;
}

QQuickWindow *tutorScreen(QQmlApplicationEngine &engine, LiveTeacherAudioState *&tutor)
{
    TestHome::writeSettings(QStringLiteral("http://127.0.0.1:9/crm/api"));
    QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Tutor/LiveTeacherAudio"));
    if (!window || !waitFor([&] { return (tutor = tutorOf(window)); }, 20000))
        return nullptr;
    return window;
}

QString hostile(const QString &kind)
{
    QString text;
    if (kind == QLatin1String("links"))
        text = QStringLiteral("[a](b) ").repeated(8000);
    else if (kind == QLatin1String("table"))
        text = QStringLiteral("| a | b | c |\n|---|---|---|\n")
            + QStringLiteral("| 1 | 2 | 3 |\n").repeated(3900);
    else
        text = QStringLiteral("\\* \\_ \\[ \\] \\` ").repeated(3700);
    return text + QStringLiteral("\n\nend of ") + kind;
}

int markdown()
{
    QQmlApplicationEngine engine;
    LiveTeacherAudioState *tutor = nullptr;
    QQuickWindow *window = tutorScreen(engine, tutor);
    if (!window)
        return 1;
    for (const QString &kind :
        { QStringLiteral("links"), QStringLiteral("table"), QStringLiteral("escapes") }) {
        const QString answer = hostile(kind);
        // A tick every 2 ms: the longest gap between two is the longest step the GUI thread took.
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 longest = 0;
        QTimer ticks;
        ticks.setInterval(2);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, clock.elapsed() - last);
            last = clock.elapsed();
        });
        ticks.start();
        tutor->messages()->append(QStringLiteral("assistant"), answer, std::nullopt);
        longest = std::max(longest, clock.elapsed() - last); // the append itself
        last = clock.elapsed();
        const bool shown
            = waitFor([&] { return textShown(window, QStringLiteral("end of ") + kind); }, 120000);
        const qint64 total = clock.elapsed();
        waitFor([] { return false; }, 300); // its first frames
        std::printf(
            "56 KB answer of %s (%lld characters): shown after %lld ms%s; longest GUI-thread step %lld ms "
            "(goal < 50 ms)\n",
            qPrintable(kind), qint64(answer.size()), total, shown ? "" : " (NOT SHOWN)", longest);
    }
    return 0;
}

QString matrixAnswer(int salt)
{
    QString text = QStringLiteral("Twelve matrices:\n\n");
    for (int m = 0; m < 12; ++m) {
        QString rows;
        for (int r = 0; r < 10; ++r) {
            QStringList cells;
            for (int c = 0; c < 10; ++c)
                cells << QStringLiteral("\\frac{%1}{%2}").arg(salt * 1000 + m * 100 + r * 10 + c).arg(c + 2);
            rows += cells.join(QStringLiteral(" & ")) + QStringLiteral(" \\\\ ");
        }
        text += QStringLiteral("$$\\begin{pmatrix}%1\\end{pmatrix}$$\n\n").arg(rows);
    }
    return text;
}

int matrices()
{
    QQmlApplicationEngine engine;
    LiveTeacherAudioState *tutor = nullptr;
    QQuickWindow *window = tutorScreen(engine, tutor);
    if (!window)
        return 1;
    MathRenderer *renderer = MathRenderer::instance();
    double workerPeak = 0;
    QTimer sample;
    sample.setInterval(20);
    QObject::connect(&sample, &QTimer::timeout,
        [&] { workerPeak = std::max(workerPeak, peakMb(renderer->workerProcessId())); });
    sample.start();
    QElapsedTimer clock;
    clock.start();
    for (int answer = 1; answer <= 4; ++answer) {
        tutor->messages()->append(QStringLiteral("user"), QStringLiteral("Matrices please"), std::nullopt);
        tutor->messages()->append(QStringLiteral("assistant"), matrixAnswer(answer), std::nullopt);
        waitFor([&] { return !renderer->isBusy(); }, 120000);
    }
    const qint64 spent = clock.elapsed();
    tutor->messages()->append(QStringLiteral("user"), QStringLiteral("And now?"), std::nullopt);
    tutor->messages()->append(
        QStringLiteral("assistant"), QStringLiteral("Next: $y_{next}^2$"), std::nullopt);
    const bool next = waitFor(
        [&] { return !renderer->isBusy() && renderer->formula(QStringLiteral("y_{next}^2"), false); }, 30000);
    const double app = peakMb(QCoreApplication::applicationPid());
    std::printf("four answers of twelve 10x10 matrices of fractions: %lld ms; peak memory app %.0f MB + "
                "worker %.0f MB = "
                "%.0f MB (goal < 1000 MB); the next answer's formula drawn: %s\n",
        spent, app, workerPeak, app + workerPeak, next ? "yes" : "NO");
    return 0;
}

int node()
{
    const QStringList tex
        = formulas(QStringLiteral("7")) + formulas(QStringLiteral("8")) + formulas(QStringLiteral("9"));
    MathRenderer *renderer = MathRenderer::instance();
    if (!renderer->waitUntilReady())
        return 1;
    for (const QString &formula : formulas(QStringLiteral("6")))
        renderer->renderNow(formula, false); // warm
    QElapsedTimer clock;
    clock.start();
    for (const QString &formula : tex)
        renderer->renderNow(formula, false);
    const double worker = clock.elapsed() / double(tex.size());
    // The same formulas in Node, after the same warm-up, timed inside Node.
    const QString script
        = QStringLiteral("const m = require(process.argv[1]); const t = JSON.parse(process.argv[2]);"
                         "for (const f of JSON.parse(process.argv[3])) m.render(f, false);"
                         "const s = process.hrtime.bigint(); for (const f of t) m.render(f, false);"
                         "console.log(Number(process.hrtime.bigint() - s) / 1e6 / t.length);");
    auto json = [](const QStringList &list) {
        QStringList quoted;
        for (QString item : list)
            quoted << u'"' + item.replace(u'\\', QStringLiteral("\\\\")) + u'"';
        return u'[' + quoted.join(u',') + u']';
    };
    QProcess process;
    process.start(QStringLiteral("node"),
        { QStringLiteral("-e"), script, QStringLiteral(KESTRUNE_SOURCE_DIR "/tools/mathjax/entry.js"),
            json(tex), json(formulas(QStringLiteral("6"))) });
    process.waitForFinished(120000);
    const double inNode = process.readAllStandardOutput().trimmed().toDouble();
    std::printf("per formula: worker %.1f ms (TeX to PNG), MathJax in Node %.1f ms (TeX to SVG): %.2fx (goal "
                "<= 2x)\n",
        worker, inNode, inNode > 0 ? worker / inNode : 0.0);
    return 0;
}

} // namespace

int limits(const QString &mode)
{
    if (mode == QLatin1String("--markdown"))
        return markdown();
    if (mode == QLatin1String("--matrices"))
        return matrices();
    return node();
}
