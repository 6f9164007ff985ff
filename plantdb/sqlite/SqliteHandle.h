// Owned SQLite handles and the few calls the plant tooling makes through them.
#pragma once

#include <QString>

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace korva::plantdb {

struct SqliteCloser {
    void operator()(sqlite3* db) const;
};
struct SqliteFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};
using SqliteDatabase = std::unique_ptr<sqlite3, SqliteCloser>;
using SqliteStatement = std::unique_ptr<sqlite3_stmt, SqliteFinalizer>;

enum class OpenMode { ReadOnly, ReadWrite };

/// Opens an existing database file; throws PlantDbError when it cannot be opened.
SqliteDatabase openSqlite(const QString& path, OpenMode mode);
/// Runs one or more statements without results; throws PlantDbError with SQLite's message.
void execSqlite(sqlite3* db, const QString& sql);
/// Prepares one statement; throws PlantDbError with SQLite's message.
SqliteStatement prepareSqlite(sqlite3* db, const QString& sql);
/// SQLite's message for the last failure on db.
QString sqliteMessage(sqlite3* db);

} // namespace korva::plantdb
