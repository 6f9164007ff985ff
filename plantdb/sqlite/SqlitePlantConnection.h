// Makes a data-layer connection a plant session when it opens on SQLite.
#pragma once

namespace korva {
class Connection;
}

namespace korva::plantdb {

/// Every SQLite session of `connection`, from its next open on, gets the plant schemas
/// attached and the plant's functions registered for the connection's user name; other
/// drivers ignore it. A failure fails the open with a DatabaseError.
void installSqlitePlantFunctions(Connection& connection);

} // namespace korva::plantdb
