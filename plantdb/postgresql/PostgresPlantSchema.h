// The plant schema scripts for PostgreSQL, compiled in as Qt resources.
#pragma once

#include <QString>

namespace korva::plantdb {

class PgConnection;

/// The scripts in the order a new plant database runs them: the role (outside any
/// transaction, as every database of the cluster shares it), the tables, the functions with
/// the role's privileges, and after the data the indexes.
struct PostgresPlantScripts {
    QString role;
    QString tables;
    QString functions;
    QString indexes;
};

/// Throws PlantDbError if the resources are missing.
const PostgresPlantScripts& postgresPlantScripts();

/// Removes the plant schemas (and so every plant object) from the database, if there.
void dropPostgresPlantSchemas(PgConnection& connection);

} // namespace korva::plantdb
