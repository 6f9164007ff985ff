// The plant schema scripts compiled into the program, one per SQL dialect.
#pragma once

#include <QMap>
#include <QString>

namespace korva::plantdb {

enum class SchemaDialect { Sqlite };

/// A schema script split at its "-- @indexes" marker, with the schema of each table taken
/// from the "-- @schema NAME" markers.
struct SchemaScript {
    QString tables;  ///< everything before the indexes: run before loading data
    QString indexes; ///< run after loading data
    QMap<QString, QString> schemaOfTable; ///< upper-case table name -> schema name
};

/// The script of one dialect; throws std::runtime_error if the resource is missing.
SchemaScript schemaScript(SchemaDialect dialect);

} // namespace korva::plantdb
