// One PostgreSQL statement: its bound values and, once run, its whole result.
#pragma once

#include "platform/data/Driver.h"
#include "platform/data/StatementControl.h"
#include "platform/data/postgresql/PostgresHandles.h"
#include "platform/data/postgresql/PostgresResultWait.h"

#include <QByteArray>

#include <vector>

namespace korva::postgresql {

/// Values travel as text with their type's OID (bytes as binary); rows come back as text,
/// all of them at once, or one at a time (libpq's single-row mode) when streamed, and are
/// converted here without the locale. The thread that runs it keeps checking the statement
/// control while the server works. A streamed statement under a time limit runs without the
/// server's statement_timeout, which would count the time its rows wait for the consumer; the
/// control's clock limits each wait instead. A streamed statement freed before its last row
/// asks the server to stop it, so the session is free for the next statement.
class PostgresStatement final : public DriverStatement {
public:
    /// `connection` and `control` must outlive this statement.
    PostgresStatement(pg_conn* connection, const QString& sql, StatementControl& control);
    ~PostgresStatement() override;
    PostgresStatement(const PostgresStatement&) = delete;
    PostgresStatement& operator=(const PostgresStatement&) = delete;

    void bind(const std::vector<const Param*>& values) override;
    /// An unconstrained numeric column, whose kind the whole result decides otherwise, then
    /// takes it from its values (whole numbers until a fraction comes).
    void streamRows() override;
    void execute() override;
    std::vector<ColumnDescription> columns() override;
    bool next() override;
    /// Double for an unconstrained numeric column, as when every value is null.
    DataType typeWithoutValues(int column) override;

    ValueKind valueKind(int column) override;
    ReadStatus readInt64(int column, qint64& value) override;
    ReadStatus readDouble(int column, double& value) override;
    ReadStatus readDateTime(int column, DateTime& value) override;
    ReadStatus readText(int column, QByteArrayView& value) override;
    ReadStatus readBytes(int column, QByteArrayView& value) override;

private:
    /// Sends the statement with its values; false when libpq refuses.
    bool sendStatement();
    /// Sends the statement in a pipeline between "SET statement_timeout = 0" and "RESET
    /// statement_timeout", ended by a sync; false when libpq refuses.
    bool sendWithoutServerLimit();
    /// Throws the DatabaseError for a failed run: the server's message and SQLSTATE, or
    /// libpq's message when there is no result or the connection is gone.
    [[noreturn]] void fail(const pg_result* result) const;
    /// Takes a waited result as the statement's current one; throws when the statement was
    /// stopped or failed. True when it holds a row of a streamed statement.
    bool takeResult(WaitedResult waited);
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
    bool m_streamed = false;
    bool m_running = false; ///< a streamed statement has rows still to come
    QByteArray m_bytes;     ///< the last bytea value read, unescaped
};

} // namespace korva::postgresql
