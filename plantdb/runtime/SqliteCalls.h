// The few SQLite calls the plant database makes, on the data layer's handle owners.
#pragma once

#include "platform/data/sqlite/SqliteHandles.h"

#include <QString>

namespace korva::plantdb {

enum class OpenMode { ReadOnly, ReadWrite };

/// Opens an existing database file; throws PlantDbError when it cannot be opened.
sqlite::DatabaseHandle openSqlite(const QString& path, OpenMode mode);
/// Runs one or more statements without results; throws PlantDbError with SQLite's message.
void execSqlite(sqlite3* db, const QString& sql);
/// Prepares one statement; throws PlantDbError with SQLite's message.
sqlite::StatementHandle prepareSqlite(sqlite3* db, const QString& sql);
/// SQLite's message for the last failure on db.
QString sqliteMessage(sqlite3* db);

} // namespace korva::plantdb
