// The PostgreSQL driver: "postgresql://..." opens a server connection through libpq.
#pragma once

#include <QStringView>

#include <memory>

namespace korva {

class Connection;
class DriverConnection;

namespace postgresql {

/// Accepts libpq's URIs, "postgresql://" and "postgres://" (the scheme in any letter case).
bool acceptsDatabase(QStringView database);
/// Opens the URI with the connection's user name and password, when set, taking precedence
/// over those in the URI. Throws DatabaseError with libpq's message, which never holds the
/// password.
std::unique_ptr<DriverConnection> connect(Connection& connection);

} // namespace postgresql

} // namespace korva
