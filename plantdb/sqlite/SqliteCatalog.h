// The plant catalog read from the SQLite schema script.
#pragma once

#include "plantdb/generator/PlantCatalog.h"

namespace korva::plantdb {

/// Runs the compiled-in SQLite schema script on an in-memory database and lists what it
/// declares, with each table's schema from the script's markers. Throws PlantDbError.
PlantCatalog readSqliteCatalog();

} // namespace korva::plantdb
