// The drivers a connection can choose from.
#pragma once

#include <QString>
#include <QStringView>

#include <memory>

namespace korva {

class Connection;
class DriverConnection;

struct DriverEntry {
    /// Whether the driver handles this database URI.
    bool (*accepts)(QStringView database);
    /// Opens the native connection from the connection's parameters; its statements obey the
    /// connection's statement control. Throws DatabaseError.
    std::unique_ptr<DriverConnection> (*connect)(Connection& connection);
    /// The URI without any password it carries, read with the driver's own rules.
    QString (*withoutSecrets)(QStringView database);
};

/// The first registered driver that accepts the URI, or nullptr.
const DriverEntry* findDriver(QStringView database);

/// `database` fit to be shown and stored: its driver leaves out any password. A text that no
/// driver reads keeps only its scheme, and an Oracle-style "user/password@service" loses the
/// password.
QString databaseWithoutSecrets(QStringView database);

/// The message for a database that no driver reads. It names the scheme, never the rest of
/// the text, which may hold a user name and password.
QString noDriverMessage(QStringView database);

} // namespace korva
