#include "NetworkAccess.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QThread>

#include <atomic>

namespace NetworkAccess {
namespace {
std::atomic<int> timeoutMs { int(defaultTransferTimeout.count()) };
} // namespace

QNetworkAccessManager &manager()
{
    // Made on first use and deleted when its thread finishes. The GUI thread's manager is
    // left to the end of the process: destroying it after the application object, as a
    // thread_local or static would, tears down its connections with no event loop left.
    thread_local QNetworkAccessManager *manager = nullptr;
    if (!manager) {
        manager = new QNetworkAccessManager;
        QObject::connect(QThread::currentThread(), &QThread::finished, manager, &QObject::deleteLater);
    }
    // Read on every use, so a changed limit reaches managers made before the change.
    if (manager->transferTimeout() != timeoutMs)
        manager->setTransferTimeout(timeoutMs);
    return *manager;
}

QNetworkAccessManager &chatServiceManager()
{
    // Deleted when its thread finishes, like the school's manager above.
    thread_local QNetworkAccessManager *manager = nullptr;
    if (!manager) {
        manager = new QNetworkAccessManager;
        manager->setProxy(QNetworkProxy::NoProxy);
        QObject::connect(QThread::currentThread(), &QThread::finished, manager, &QObject::deleteLater);
    }
    return *manager;
}

void setTransferTimeout(std::chrono::milliseconds timeout)
{
    timeoutMs = int(timeout.count());
}

std::chrono::milliseconds transferTimeout()
{
    return std::chrono::milliseconds(timeoutMs.load());
}

} // namespace NetworkAccess
