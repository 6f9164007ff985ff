// The SQLite driver: "sqlite:PATH" opens an existing database file.
#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>

struct sqlite3;

namespace korva {

class Connection;
class DriverConnection;

namespace sqlite {

/// The key of SQLite's native initializer on a connection.
inline QString driverName() {
    return QStringLiteral("sqlite");
}

/// Connection parameter that chooses how the file opens: "ReadWrite" (the default: the file
/// must exist), "Create" (a missing file becomes a new empty database), "ReadOnly".
inline QString openModeParam() {
    return QStringLiteral("OpenMode");
}

/// Accepts "sqlite:PATH" (the scheme in any letter case); "sqlite::memory:" is a private
/// in-memory database.
bool acceptsDatabase(QStringView database);
std::unique_ptr<DriverConnection> connect(const Connection& connection);

} // namespace sqlite

/// Runs on each new SQLite session of `connection`, right after the file opens and before the
/// after-connect handler: register SQL functions, ATTACH schemas. Anything it throws fails
/// the open with a DatabaseError.
void setSqliteConnectionInitializer(
    Connection& connection, std::function<void(sqlite3* db, const Connection& connection)> init);

} // namespace korva
