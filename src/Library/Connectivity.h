#pragma once
#include <QSet>
#include <QString>

#include <stdexcept>

// The kinds of connection the platform can report.
enum class ConnectionType { None, Mobile, Wifi, Ethernet, Bluetooth, Vpn, Other };

// The platform could not tell which connections there are.
class ConnectivityError : public std::runtime_error {
public:
    explicit ConnectivityError(const QString &message) : std::runtime_error(message.toStdString()) { }
    QString message() const { return QString::fromStdString(what()); }
};

// Where the current connection types come from. The default asks QNetworkInformation;
// tests install their own to play offline, Bluetooth-only and so on.
class ConnectivitySource {
public:
    virtual ~ConnectivitySource() = default;
    // Asked anew on every call; throws ConnectivityError when the platform cannot tell.
    virtual QSet<ConnectionType> connectionTypes() = 0;

    static ConnectivitySource &current();
    // Not owned; nullptr restores the platform's source.
    static void setCurrent(ConnectivitySource *source);
};

// True when a set of connection types might reach the internet: mobile, Wi-Fi, ethernet
// or other. None, Bluetooth and VPN alone count as offline.
bool mayBeOnline(const QSet<ConnectionType> &types);
