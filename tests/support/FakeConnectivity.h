#pragma once
#include "Library/Connectivity.h"

#include <optional>

// Connection types chosen by the test, installed while it lives. With `types` reset to
// nullopt the query fails with `failure`, as when the platform cannot tell.
class FakeConnectivity : public ConnectivitySource {
public:
    explicit FakeConnectivity(QSet<ConnectionType> types = { ConnectionType::Ethernet })
        : types(std::move(types))
    {
        ConnectivitySource::setCurrent(this);
    }
    ~FakeConnectivity() override { ConnectivitySource::setCurrent(nullptr); }
    FakeConnectivity(const FakeConnectivity &) = delete;
    FakeConnectivity &operator=(const FakeConnectivity &) = delete;

    QSet<ConnectionType> connectionTypes() override
    {
        if (!types)
            throw ConnectivityError(failure);
        return *types;
    }

    std::optional<QSet<ConnectionType>> types;
    QString failure = QStringLiteral("connectivity service unavailable");
};
