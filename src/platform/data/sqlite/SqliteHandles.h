// Owners of SQLite's C handles.
#pragma once

#include <memory>

// Declared here so that includers do not need sqlite3.h; SqliteStatement.cpp defines the two
// deleters with the real calls.
struct sqlite3;
struct sqlite3_stmt;

namespace korva::sqlite {

struct DatabaseCloser {
    void operator()(sqlite3* db) const;
};
struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};

using DatabaseHandle = std::unique_ptr<sqlite3, DatabaseCloser>;
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

} // namespace korva::sqlite
