/*
 * Reports the current connection types, either from a source that was installed or from a static
 * platform source. The platform source loads a QNetworkInformation back end on its first call, and
 * again on each later call while none is loaded. It reports a single type, chosen from
 * reachability and the transport medium.
 */
#include "Connectivity.h"

#include <QNetworkInformation>

namespace {

class PlatformConnectivity : public ConnectivitySource {
public:
    QSet<ConnectionType> connectionTypes() override
    {
        // The default back end needs NetworkManager on the system bus; without it the
        // "glib" back end still reports reachability, though not the medium.
        if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend()
            && !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
            throw ConnectivityError(QStringLiteral("no network information back end could be loaded"));
        const QNetworkInformation *info = QNetworkInformation::instance();
        if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
            return { ConnectionType::None };
        // A reachable link with an unknown medium becomes Other, which mayBeOnline counts as
        // online. This source never reports Vpn.
        switch (info->transportMedium()) {
        case QNetworkInformation::TransportMedium::Cellular:
            return { ConnectionType::Mobile };
        case QNetworkInformation::TransportMedium::WiFi:
            return { ConnectionType::Wifi };
        case QNetworkInformation::TransportMedium::Ethernet:
            return { ConnectionType::Ethernet };
        case QNetworkInformation::TransportMedium::Bluetooth:
            return { ConnectionType::Bluetooth };
        default:
            return { ConnectionType::Other };
        }
    }
};

ConnectivitySource *&installed()
{
    static ConnectivitySource *source = nullptr;
    return source;
}

} // namespace

ConnectivitySource &ConnectivitySource::current()
{
    static PlatformConnectivity platform;
    return installed() ? *installed() : platform;
}

void ConnectivitySource::setCurrent(ConnectivitySource *source)
{
    installed() = source;
}

bool mayBeOnline(const QSet<ConnectionType> &types)
{
    // Bluetooth, Vpn and None are left out of this list, so a set holding only those returns
    // false; an empty set does too.
    for (ConnectionType type :
        { ConnectionType::Mobile, ConnectionType::Wifi, ConnectionType::Ethernet, ConnectionType::Other })
        if (types.contains(type))
            return true;
    return false;
}
