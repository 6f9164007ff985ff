// Reading a PostgreSQL plant database back.
#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace korva::plantdb {

/// Rows of every table of the plant schemas ("SCHEMA.TABLE" in upper case, count), ordered
/// by schema, then name. Throws PlantDbError when the database holds no plant schema.
std::vector<std::pair<QString, qint64>> postgresRowCounts(const QString& uri);

} // namespace korva::plantdb
