// The SQLite driver: "sqlite:PATH" opens an existing database file.
#pragma once

#include <QString>
#include <QStringView>

#include <memory>

namespace korva {

class Connection;
class DriverConnection;

namespace sqlite {

/// Connection parameter that chooses how the file opens: "ReadWrite" (the default: the file
/// must exist), "Create" (a missing file becomes a new empty database), "ReadOnly".
inline QString openModeParam() {
    return QStringLiteral("OpenMode");
}

/// Accepts "sqlite:PATH" (the scheme in any letter case); "sqlite::memory:" is a private
/// in-memory database.
bool acceptsDatabase(QStringView database);
std::unique_ptr<DriverConnection> connect(Connection& connection);

} // namespace sqlite

} // namespace korva
