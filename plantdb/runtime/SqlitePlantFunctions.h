// The plant database's functions and procedures on SQLite connections.
#pragma once

#include <QString>

struct sqlite3;

namespace korva::plantdb {

/// Attaches the connection's database file under each plant schema name (KORVA, KORVA_PEC,
/// KORVA_PCP, KORVA_MAT, KORVA_FIS), skipping names already attached. Does nothing for an
/// in-memory or temporary database, which has no file to attach. Throws PlantDbError.
void attachPlantSchemas(sqlite3* db);

/// Registers the plant's functions on one connection, with a session of its own (company 0,
/// no clock override); userName is the session user that KORVA_USER() returns and the
/// access check uses. The names and contracts are listed in plantdb/README.md.
/// Throws PlantDbError.
void registerPlantFunctions(sqlite3* db, const QString& userName);

/// Both of the above: what every plant connection needs right after it opens.
void initialisePlantConnection(sqlite3* db, const QString& userName);

} // namespace korva::plantdb
