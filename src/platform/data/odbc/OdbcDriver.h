// The ODBC driver: "odbc:CONNECTION-STRING", or an Oracle net service name opened through the
// deployment's Oracle ODBC driver.
#pragma once

#include <QStringView>

#include <memory>

namespace korva {

class Connection;
class DriverConnection;

namespace odbc {

/// Accepts "odbc:" strings and Oracle net service names or connect descriptors (any text
/// without a URI scheme of another driver).
bool acceptsDatabase(QStringView database);
/// Opens the connection through the ODBC driver manager with the connection's user name and
/// password as UID and PWD. The dialect follows from the server reached: Oracle or
/// PostgreSQL; any other server is refused. Throws DatabaseError on one line, with the
/// driver's SQLSTATE, never holding the connection string or the password.
std::unique_ptr<DriverConnection> connect(Connection& connection);

} // namespace odbc

} // namespace korva
