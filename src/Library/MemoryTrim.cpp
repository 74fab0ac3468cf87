#include "MemoryTrim.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

#include <malloc.h>

#include <chrono>

namespace MemoryTrim {
namespace {

// Past a StackView transition (250 ms) and the deletion of the page it took off.
constexpr std::chrono::milliseconds settleTime { 1500 };

} // namespace

void afterScreenClosed(QObject *inEngine)
{
    static QPointer<QTimer> timer;
    static QPointer<QQmlEngine> engine;
    engine = qmlEngine(inEngine);
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setSingleShot(true);
        timer->setInterval(settleTime);
        QObject::connect(timer, &QTimer::timeout, [] {
            if (engine) {
                engine->collectGarbage();
                engine->trimComponentCache();
            }
            malloc_trim(0);
        });
    }
    timer->start();
}

} // namespace MemoryTrim
