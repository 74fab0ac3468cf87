/*
 * Helpers shared by the tutor benchmarks. They read the process's processor time and resident
 * memory on Linux, and wait on a condition by polling it from a running event loop. They also
 * build tutor answers from sets of TeX formulas, and search a window's Quick item tree for the
 * tutor state or for text shown in a message bubble.
 */
#include "TutorBench.h"

#include "Student/Tutor/LiveTeacherAudioState.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QQuickItem>
#include <QQuickTextDocument>
#include <QQuickWindow>
#include <QTextDocument>
#include <QTimer>

#include <ctime>

namespace TutorBench {

double cpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    // Seconds and nanoseconds folded into ms: 2 s and 500,000,000 ns give 2500.
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The line reads like "VmRSS:  204800 kB". The first field after the label is kB, so it gives
    // 200 MB; a missing file or line gives 0.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

bool waitFor(const std::function<bool()> &condition, int ms)
{
    // A condition that already holds returns at once, without starting an event loop.
    if (condition())
        return true;
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer timer;
    timer.start();
    bool met = false;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        met = condition();
        // The timeout is checked only on a poll, so the wait can run up to 5 ms past `ms`; `met`
        // keeps the last check.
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
    // Indices 2, 5 and 8 of ten formulas become display blocks; the others become inline steps
    // numbered i + 1.
    for (int i = 0; i < formulas.size(); ++i)
        text += i % 3 == 2 ? QStringLiteral("Then\n\n$$%1$$\n\n").arg(formulas.at(i))
                           : QStringLiteral("Step %1 uses $%2$ here.\n\n").arg(i + 1).arg(formulas.at(i));
    return text;
}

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

LiveTeacherAudioState *tutorOf(QQuickWindow *window)
{
    // The window's QObject children are tried first; only then is the item tree searched for a
    // "tutorState" property.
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

bool textShown(QQuickWindow *window, const QString &text)
{
    QList<QQuickItem *> pending { window->contentItem() };
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeLast();
        // Children are queued before the name check, so bubbles nested anywhere under any item are
        // reached.
        pending << item->childItems();
        auto *document = item->objectName() == QLatin1String("messageText")
            ? item->property("textDocument").value<QQuickTextDocument *>()
            : nullptr;
        if (document && document->textDocument()->toPlainText().contains(text))
            return true;
    }
    return false;
}

} // namespace TutorBench
