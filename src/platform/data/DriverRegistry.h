// The drivers a connection can choose from.
#pragma once

#include <QStringView>

#include <memory>

namespace korva {

class Connection;
class DriverConnection;

struct DriverEntry {
    /// Whether the driver handles this database URI.
    bool (*accepts)(QStringView database);
    /// Opens the native connection from the connection's parameters; throws DatabaseError.
    std::unique_ptr<DriverConnection> (*connect)(const Connection& connection);
};

/// The first registered driver that accepts the URI, or nullptr.
const DriverEntry* findDriver(QStringView database);

} // namespace korva
