// Creates a seeded plant database file.
#pragma once

#include "plantdb/generator/GeneratorConfig.h"

#include <QString>

namespace korva::plantdb {

/// Creates the plant database at `path` (replacing any file there) with the generated rows
/// and the hash of the role password. The database is built in a temporary file of the same
/// folder and renamed into place, so a failure leaves an existing file untouched. Throws
/// PlantDbError.
void seedSqliteDatabase(const QString& path, const GeneratorConfig& config,
                        const QString& rolePassword);

} // namespace korva::plantdb
