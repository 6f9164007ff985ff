// One prepared SQLite statement.
#pragma once

#include "platform/data/Driver.h"
#include "platform/data/sqlite/SqliteHandles.h"
#include "platform/data/sqlite/SqliteWatch.h"

#include <QByteArray>

namespace korva::sqlite {

class SqliteStatement final : public DriverStatement {
public:
    /// Prepares the one statement of `sql` on `db`; `db` and the `watch` installed on it must
    /// outlive this statement.
    SqliteStatement(sqlite3* db, const QString& sql, SqliteWatch& watch);

    void bind(const std::vector<const Param*>& values) override;
    void execute() override;
    std::vector<ColumnDescription> columns() override;
    bool next() override;

    ValueKind valueKind(int column) override;
    ReadStatus readInt64(int column, qint64& value) override;
    ReadStatus readDouble(int column, double& value) override;
    ReadStatus readDateTime(int column, DateTime& value) override;
    ReadStatus readText(int column, QByteArrayView& value) override;
    ReadStatus readBytes(int column, QByteArrayView& value) override;

private:
    /// Throws for the last failure on the database: StatementCancelled or the time limit's
    /// error when the watch stopped it, else the DatabaseError with SQLite's message.
    [[noreturn]] void fail() const;
    /// One step; true when it gave a row.
    bool step();

    sqlite3* m_db;
    SqliteWatch& m_watch;
    QString m_sql;
    StatementHandle m_statement;
    bool m_rowPending = false; ///< execute() stepped onto the first row
    bool m_done = false;
};

} // namespace korva::sqlite
