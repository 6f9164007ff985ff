// One PostgreSQL statement: its bound values and, once run, its whole result.
#pragma once

#include "platform/data/Driver.h"
#include "platform/data/StatementControl.h"
#include "platform/data/postgresql/PostgresHandles.h"

#include <QByteArray>

#include <vector>

namespace korva::postgresql {

/// Values travel as text with their type's OID (bytes as binary); rows come back as text,
/// all of them at once, and are converted here without the locale. The caller's thread keeps
/// checking the statement control while the server works.
class PostgresStatement final : public DriverStatement {
public:
    /// `connection` and `control` must outlive this statement.
    PostgresStatement(pg_conn* connection, const QString& sql, StatementControl& control);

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
    /// Throws the DatabaseError for a failed run: the server's message and SQLSTATE, or
    /// libpq's message when there is no result or the connection is gone.
    [[noreturn]] void fail(const pg_result* result) const;
    /// The current row's value of `column`; false for null.
    bool cell(int column, QByteArrayView& text) const;
    /// Int64 when every value of an unconstrained numeric column is a whole number that fits,
    /// else Double.
    DataType narrowNumeric(int column) const;

    pg_conn* m_connection;
    StatementControl& m_control;
    QString m_sql;
    std::vector<unsigned> m_paramTypes;
    std::vector<QByteArray> m_paramValues;
    std::vector<bool> m_paramNull;
    std::vector<int> m_paramFormats;
    ResultHandle m_result;
    int m_rowCount = 0;
    int m_row = -1;
    QByteArray m_bytes; ///< the last bytea value read, unescaped
};

} // namespace korva::postgresql
