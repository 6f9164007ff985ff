/*
 * Registers a callback that initialises a plant session with the user name its owner has when the
 * callback runs, not at registration.
 */
#include "plantdb/sqlite/SqlitePlantConnection.h"

#include "plantdb/sqlite/SqlitePlantFunctions.h"
#include "platform/data/Connection.h"
#include "platform/data/sqlite/SqliteDriver.h"

namespace korva::plantdb {

void installSqlitePlantFunctions(Connection& connection) {
    setSqliteConnectionInitializer(connection, [](sqlite3* db, const Connection& owner) {
        initialisePlantConnection(db, owner.userName());
    });
}

} // namespace korva::plantdb
