// Writes generated rows into PostgreSQL tables by bulk loading.
#pragma once

#include "plantdb/generator/RowSink.h"

#include <QByteArray>
#include <QStringList>

namespace korva::plantdb {

class PgConnection;

/// Loads each table's rows with one COPY in text form, sent in blocks of about a megabyte.
/// The tables must exist; the caller owns the transaction.
class PostgresRowWriter final : public RowSink {
public:
    explicit PostgresRowWriter(PgConnection& connection);

    void beginTable(const TableRows& table) override;
    void writeRow(std::span<const FieldValue> values) override;
    void endTable() override;

    /// One value as COPY's text form writes it: \N for null, backslash escapes in texts,
    /// \\x and hex digits for bytes, the shortest exact text for decimals.
    static void appendValue(QByteArray& line, const FieldValue& value);

    /// The tables written so far, "SCHEMA.TABLE".
    const QStringList& tables() const { return m_tables; }

private:
    PgConnection& m_connection;
    QByteArray m_buffer;
    QString m_table;
    qsizetype m_columns = 0;
    QStringList m_tables;
};

} // namespace korva::plantdb
