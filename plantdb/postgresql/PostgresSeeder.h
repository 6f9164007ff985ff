// Seeds the plant database into a PostgreSQL database.
#pragma once

#include "plantdb/generator/GeneratorConfig.h"

#include <QString>

namespace korva::plantdb {

/// Replaces the plant schemas of the database at the libpq URI with new ones holding the
/// generated rows (the same rows as SQLite gets from the same configuration) and the hash of
/// the role password. Everything but the shared role korva_user is made in one transaction,
/// so a failure leaves the database as it was. The URI's user needs CREATE on the database,
/// and CREATEROLE while the cluster has no korva_user. Throws PlantDbError.
void seedPostgresDatabase(const QString& uri, const GeneratorConfig& config,
                          const QString& rolePassword);

} // namespace korva::plantdb
