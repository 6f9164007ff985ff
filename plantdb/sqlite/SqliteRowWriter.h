// Writes generated rows into an open SQLite database.
#pragma once

#include "plantdb/generator/RowSink.h"
#include "plantdb/runtime/SqliteCalls.h"

namespace korva::plantdb {

/// Inserts each table's rows through one prepared statement, reused for every row. The
/// tables must exist; the caller owns the transaction.
class SqliteRowWriter final : public RowSink {
public:
    explicit SqliteRowWriter(sqlite3* db);

    void beginTable(const TableRows& table) override;
    void writeRow(std::span<const FieldValue> values) override;
    void endTable() override;

private:
    sqlite3* m_db;
    sqlite::StatementHandle m_insert;
    QString m_table;
    qsizetype m_columns = 0;
};

} // namespace korva::plantdb
