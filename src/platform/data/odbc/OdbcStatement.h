// One ODBC statement: typed parameter binds, a direct run, and its rows in blocks.
#pragma once

#include "platform/data/Driver.h"
#include "platform/data/StatementControl.h"
#include "platform/data/odbc/OdbcHandles.h"
#include "platform/data/odbc/OdbcRowBlock.h"

#include <QByteArray>
#include <QStringEncoder>

#include <memory>
#include <vector>

namespace korva::odbc {

/// What a statement needs to know of the driver behind its connection.
struct OdbcDriverTraits {
    unsigned getDataExtensions = 0; ///< SQL_GETDATA_EXTENSIONS
    /// The size the driver reports for a decimal it knows no precision of (0 when it says 0).
    quint64 unknownDecimalSize = 0;
};

/// Values travel as typed ODBC parameters (numbers as DOUBLE or NUMERIC(19,0), dates as
/// timestamps, text as UTF-16); rows arrive in bound blocks and are converted here. The run
/// waits on a worker thread of its own (ODBC drivers rarely offer asynchronous execution),
/// joined before execute() returns, while the caller's thread checks the statement control.
class OdbcStatement final : public DriverStatement {
public:
    /// `connection` (an ODBC connection handle) and `control` must outlive this statement.
    OdbcStatement(void* connection, const QString& sql, const OdbcDriverTraits& traits,
                  StatementControl& control);

    void bind(const std::vector<const Param*>& values) override;
    void execute() override;
    std::vector<ColumnDescription> columns() override { return m_columns; }
    bool next() override;

    /// Double for a decimal of undeclared precision, as libpq gives it; text otherwise.
    DataType typeWithoutValues(int column) override;
    ValueKind valueKind(int column) override;
    ReadStatus readInt64(int column, qint64& value) override;
    ReadStatus readDouble(int column, double& value) override;
    ReadStatus readDateTime(int column, DateTime& value) override;
    ReadStatus readText(int column, QByteArrayView& value) override;
    ReadStatus readBytes(int column, QByteArrayView& value) override;

private:
    struct BoundParameter {
        short cType = 0;
        short sqlType = 0;
        unsigned long size = 0;
        short digits = 0;
        QByteArray value;
        long indicator = 0;
    };

    /// Runs the statement text while the caller's thread checks the statement control.
    short executeWatched();
    void describeColumns();
    /// The current row's value of `column` as fetched; false for null.
    bool cell(int column, QByteArrayView& value);
    /// Fetched text of `column` as UTF-8, valid until the next call.
    QByteArrayView utf8(int column, QByteArrayView fetched);

    StatementHandle m_statement;
    StatementControl& m_control;
    QString m_sql;
    OdbcDriverTraits m_traits;
    std::vector<BoundParameter> m_parameters;
    std::vector<ColumnDescription> m_columns;
    std::vector<FetchFormat> m_formats;
    std::unique_ptr<OdbcRowBlock> m_rows;
    QByteArray m_text;
    QStringEncoder m_toUtf8{QStringEncoder::Utf8};
};

} // namespace korva::odbc
