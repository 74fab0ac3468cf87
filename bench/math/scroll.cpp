#include "TestHome.h"
#include "TestQml.h"
#include "TutorBench.h"

#include "Student/Tutor/LiveTeacherAudioState.h"
#include "Student/Tutor/MathRenderer.h"
#include "Student/Tutor/TutorMessageModel.h"

#include <QElapsedTimer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>

using namespace TutorBench;

namespace {

constexpr int questions = 100;
// A brisk flick: 60 px a frame is 3,600 px a second at 60 frames a second.
constexpr qreal pixelsPerFrame = 60;

// Times between the frames of one scroll from the newest bubble to the oldest and back,
// each frame moving the list by pixelsPerFrame; empty when the list would not move.
QList<qint64> scrollFrames(QQuickWindow *window, QQuickItem *list)
{
    QList<qint64> frames;
    QElapsedTimer clock;
    qint64 last = -1;
    qreal direction = -1; // the newest bubble is at the bottom
    bool done = false;
    const auto move = [&] {
        const bool atEnd
            = direction < 0 ? list->property("atYBeginning").toBool() : list->property("atYEnd").toBool();
        if (atEnd && direction > 0) {
            done = true;
            return;
        }
        if (atEnd)
            direction = 1;
        list->setProperty("contentY", list->property("contentY").toReal() + direction * pixelsPerFrame);
    };
    const auto frame = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] {
        const qint64 now = clock.elapsed();
        if (last >= 0)
            frames << now - last;
        last = now;
        if (!done)
            move();
    });
    clock.start();
    move();
    window->update();
    // A whole scroll at one frame a second would still end in time.
    waitFor([&] { return done; }, 600000);
    QObject::disconnect(frame);
    return frames;
}

qint64 percentile(QList<qint64> values, double share)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(share * values.size())));
}

} // namespace

// The tutor's scroll: 200 bubbles (questions and answers of three formulas each, or the same
// answers with their dollars taken out, TeX shown as text) scrolled from the newest to the
// oldest and back; the 95th percentile of the time between frames.
int scroll(bool math)
{
    TestHome::writeSettings(QStringLiteral("http://127.0.0.1:9/crm/api"));
    QQmlApplicationEngine engine;
    QQuickWindow *window = TestQml::show(engine, QStringLiteral("Student/Tutor/LiveTeacherAudio"));
    LiveTeacherAudioState *tutor = nullptr;
    if (!window || !waitFor([&] { return (tutor = tutorOf(window)); }, 20000))
        return 1;
    auto *list = qobject_cast<QQuickItem *>(TestQml::namedObject(window, QStringLiteral("conversation")));
    if (!list)
        return 1;
    for (int i = 0; i < questions; ++i) {
        tutor->messages()->append(
            QStringLiteral("user"), QStringLiteral("Question %1: how is this solved?").arg(i), std::nullopt);
        QString answer = answerWith(formulas(QString::number(i)).mid(0, 3));
        if (!math)
            answer.remove(u'$');
        tutor->messages()->append(QStringLiteral("assistant"), answer, std::nullopt);
    }
    MathRenderer *renderer = MathRenderer::instance();
    if (!waitFor([&] { return renderer->isReady() && !renderer->isBusy(); }, 300000))
        return 1;
    waitFor([] { return false; }, 1000); // the last bubbles laid out again with their formulas
    const QList<qint64> frames = scrollFrames(window, list);
    qint64 total = 0;
    for (const qint64 frame : frames)
        total += frame;
    std::printf(
        "tutor scroll, 200 bubbles %s: %lld frames, mean %.1f ms, 95th percentile %lld ms, worst %lld "
        "ms\n",
        math ? "with math" : "without math", qint64(frames.size()),
        frames.isEmpty() ? 0.0 : double(total) / frames.size(), percentile(frames, 0.95),
        percentile(frames, 1.0));
    return frames.isEmpty() ? 1 : 0;
}
