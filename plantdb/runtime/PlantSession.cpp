/*
 * Sets up a session only where the connection has a SQLite handle, turning a PlantDbError into a
 * DatabaseError.
 */
#include "plantdb/runtime/PlantSession.h"

#include "plantdb/runtime/PlantDbError.h"
#include "plantdb/runtime/SqlitePlantFunctions.h"
#include "platform/core/Errors.h"
#include "platform/data/Connection.h"

namespace korva::plantdb {

void preparePlantSession(Connection& connection) {
    sqlite3* db = connection.nativeHandle<sqlite3*>();
    if (!db)
        return;
    try {
        initialisePlantConnection(db, connection.userName());
    } catch (const PlantDbError& error) {
        // The message is carried over, so the cause survives the change of type.
        throw DatabaseError(
            QStringLiteral("SQLite session set-up failed: %1").arg(error.message()));
    }
}

} // namespace korva::plantdb
