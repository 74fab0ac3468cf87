#include "NetworkAccess.h"

#include <QNetworkAccessManager>
#include <QThread>

namespace NetworkAccess {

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
    return *manager;
}

} // namespace NetworkAccess
