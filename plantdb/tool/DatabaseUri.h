// The database a plantdb command works on, as named on its command line.
#pragma once

#include <QString>

namespace korva::plantdb {

struct DatabaseUri {
    enum class Kind { Sqlite, PostgreSql };
    Kind kind;
    QString target; ///< the file path for SQLite, the whole URI for PostgreSQL

    /// What messages call the database: the file, or "the PostgreSQL database" (a URI may
    /// hold a password).
    QString displayName() const;
};

/// "sqlite:PATH" or "postgresql://..." ("postgres://" too). Throws PlantDbError for anything
/// else; the message does not repeat the text, which may hold a password.
DatabaseUri parseDatabaseUri(const QString& text);

} // namespace korva::plantdb
