// Block fetch of ODBC results into column-wise bound arrays.
#include "platform/data/odbc/OdbcRowBlock.h"

#include "platform/data/odbc/OdbcDiagnostics.h"

#include <algorithm>
#include <type_traits>

#include <sql.h>
#include <sqlext.h>

namespace korva::odbc {

// Fetches result rows in blocks into arrays bound to the statement, and serves them one cell at a
// time. The constructor sizes and binds the arrays, next() steps through the block and fetches
// another when it is used up, and cell() gives a view of the current row's value. A column of
// width 0 cannot be bound, so its presence switches the whole result to fetching row by row with
// SQLGetData. Values too long for their bound slot are read whole on demand. The assertion ties
// the plain integer types to ODBC's own.
static_assert(std::is_same_v<long, SQLLEN> && std::is_same_v<unsigned long, SQLULEN> &&
              std::is_same_v<unsigned short, SQLUSMALLINT>);

namespace {

/// Bytes of bound arrays per block; a block holds as many rows as fit, up to maxBlockRows.
constexpr qsizetype blockBudget = 4 * 1024 * 1024;
constexpr qsizetype maxBlockRows = 1024;
/// First piece of a value read with SQLGetData; it grows to the value's length.
constexpr qsizetype firstPiece = 256;

} // namespace

OdbcRowBlock::OdbcRowBlock(void* statement, std::vector<FetchFormat> formats,
                           unsigned getDataExtensions, const QString& sql)
    : m_statement(statement)
    , m_sql(sql)
    , m_getDataExtensions(getDataExtensions) {
    qsizetype rowWidth = 0;
    for (const FetchFormat& format : formats) {
        // The -1 marks that no row of this column has been read whole yet.
        m_columns.push_back({format, {}, {}, {}, -1, false});
        rowWidth += format.width;
        if (format.width == 0)
            m_rowByRow = true;
    }
    // Rows of 20000 bytes give 209 to a block, rows of 100 bytes reach the cap of 1024, and a row
    // wider than the budget still gets a block of one.
    if (!m_rowByRow && !m_columns.empty())
        m_blockRows = (unsigned long)std::clamp<qsizetype>(
            blockBudget / std::max<qsizetype>(rowWidth, 1), 1, maxBlockRows);
    bindColumns();
}

void OdbcRowBlock::fail(const QString& context) const {
    throw odbcError(SQL_HANDLE_STMT, m_statement, context, {}, m_sql);
}

void OdbcRowBlock::bindColumns() {
    if (m_rowByRow || m_columns.empty())
        return;
    // The driver keeps the addresses of the status array, the row counter and the column arrays
    // and writes to them on each fetch, so they must not be moved or resized while bound.
    m_rowStatus.assign(m_blockRows, 0);
    const auto set = [&](SQLINTEGER attribute, SQLPOINTER value) {
        if (!SQL_SUCCEEDED(SQLSetStmtAttr(m_statement, attribute, value, 0)))
            fail(QStringLiteral("Cannot set up the block fetch"));
    };
    set(SQL_ATTR_ROW_BIND_TYPE, SQLPOINTER(SQL_BIND_BY_COLUMN));
    set(SQL_ATTR_ROW_ARRAY_SIZE, SQLPOINTER(m_blockRows));
    set(SQL_ATTR_ROWS_FETCHED_PTR, &m_fetched);
    set(SQL_ATTR_ROW_STATUS_PTR, m_rowStatus.data());
    for (size_t i = 0; i < m_columns.size(); ++i) {
        Column& column = m_columns[i];
        column.values.resize(size_t(column.format.width) * m_blockRows);
        column.indicators.resize(m_blockRows);
        // ODBC numbers result columns from 1, hence i + 1.
        if (!SQL_SUCCEEDED(SQLBindCol(m_statement, SQLUSMALLINT(i + 1), column.format.cType,
                                      column.values.data(), SQLLEN(column.format.width),
                                      column.indicators.data())))
            fail(QStringLiteral("Cannot bind result column %1").arg(i + 1));
    }
}

bool OdbcRowBlock::fetchBlock() {
    const SQLRETURN rc = SQLFetch(m_statement);
    if (rc == SQL_NO_DATA)
        return false;
    if (!SQL_SUCCEEDED(rc))
        fail(QStringLiteral("Fetching rows failed"));
    if (m_rowByRow) {
        // No row counter is bound in this mode, so the count is set by hand for next() to work
        // with.
        m_fetched = 1;
        // Columns are read from left to right, the order that drivers without SQL_GD_ANY_ORDER
        // require.
        for (size_t i = 0; i < m_columns.size(); ++i)
            readWhole(int(i));
        return true;
    }
    // A fetch can succeed as a whole while single rows in it failed, so each row's status is
    // checked before any is served.
    for (unsigned long row = 0; row < m_fetched; ++row) {
        if (m_rowStatus[row] == SQL_ROW_ERROR)
            fail(QStringLiteral("Fetching row %1 failed").arg(m_rowNumber + qsizetype(row) + 1));
    }
    return m_fetched > 0;
}

bool OdbcRowBlock::next() {
    if (m_finished || m_columns.empty())
        return false;
    // Advanced before the fetch, because readWhole() stamps the values it reads with this number
    // and fetchBlock() counts from it in its error text.
    ++m_rowNumber;
    if (m_started && m_row + 1 < m_fetched) {
        ++m_row;
        return true;
    }
    m_started = true;
    m_row = 0;
    if (!fetchBlock()) {
        // Remembered so that further calls do not fetch past the end.
        m_finished = true;
        return false;
    }
    return true;
}

void OdbcRowBlock::readWhole(int index) {
    Column& column = m_columns[size_t(index)];
    column.wholeRow = m_rowNumber;
    column.wholeNull = false;
    const SQLUSMALLINT number = SQLUSMALLINT(index + 1);
    const qsizetype terminator = column.format.terminator;
    QByteArray& value = column.whole;
    // Fixed-size values are read in one piece of their own size.
    const bool fixed = column.format.cType != SQL_C_CHAR && column.format.cType != SQL_C_WCHAR &&
                       column.format.cType != SQL_C_BINARY;
    // Text and binary values start with a small buffer and grow; the terminator gets extra room
    // because the driver writes it into the buffer.
    value.resize(fixed ? column.format.width : firstPiece + terminator);
    qsizetype have = 0;
    for (;;) {
        SQLLEN indicator = 0;
        const qsizetype room = value.size() - have;
        const SQLRETURN rc = SQLGetData(m_statement, number, column.format.cType,
                                        value.data() + have, SQLLEN(room), &indicator);
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            fail(QStringLiteral("Reading result column %1 failed").arg(index + 1));
        // Null is reported through the flag, so that it stays distinct from an empty value.
        if (indicator == SQL_NULL_DATA) {
            column.wholeNull = true;
            value.clear();
            return;
        }
        if (fixed) {
            have = value.size();
            break;
        }
        // A piece was cut when its length is unknown or exceeds the room without the terminator.
        // With a 1-byte terminator, a 1000-byte text first fills 256 of 257 bytes, the buffer
        // grows to 1001, and the second call reads the remaining 744.
        const bool truncated = indicator == SQL_NO_TOTAL || indicator > room - terminator;
        if (!truncated) {
            have += indicator;
            break;
        }
        // This piece filled the room but its terminator; the indicator is what remained.
        have += room - terminator;
        // With no total the buffer grows by its own size, so the number of calls stays small for
        // long values.
        const qsizetype rest =
            indicator == SQL_NO_TOTAL ? value.size() : qsizetype(indicator) - (room - terminator);
        value.resize(have + rest + terminator);
    }
    // Cuts off the terminator and unused room.
    value.truncate(have);
}

bool OdbcRowBlock::cell(int index, QByteArrayView& out) {
    Column& column = m_columns[size_t(index)];
    // A value already read whole for this row is served again from the buffer, since a second
    // SQLGetData on a finished column would return no data. The view holds only until the column
    // is read whole again.
    if (m_rowByRow || column.wholeRow == m_rowNumber) {
        if (column.wholeNull)
            return false;
        out = column.whole;
        return true;
    }
    const SQLLEN indicator = column.indicators[m_row];
    if (indicator == SQL_NULL_DATA)
        return false;
    // Each column's array holds one fixed-width slot per row of the block.
    const char* data = column.values.data() + size_t(column.format.width) * m_row;
    const qsizetype room = column.format.width - column.format.terminator;
    const bool variable = column.format.terminator > 0 || column.format.cType == SQL_C_BINARY;
    if (!variable) {
        out = QByteArrayView(data, column.format.width);
        return true;
    }
    // SQL_NO_TOTAL is negative and would pass the length comparison, so it is ruled out first.
    if (indicator != SQL_NO_TOTAL && indicator <= room) {
        out = QByteArrayView(data, indicator);
        return true;
    }
    // The value is longer than the driver declared: read it whole from its row.
    const bool canReadBound = m_getDataExtensions & SQL_GD_BOUND;
    // SQLGetData on a bound column, and inside a block of several rows, are optional driver
    // abilities. Lacking one that is needed ends in an error instead of a shortened value.
    const bool canReadInBlock = m_getDataExtensions & SQL_GD_BLOCK;
    if (!canReadBound || (m_blockRows > 1 && !canReadInBlock))
        throw DatabaseError(QStringLiteral("A value of result column %1 is longer than the %2 "
                                           "bytes the driver declared, and the driver cannot "
                                           "read it whole")
                                .arg(index + 1)
                                .arg(room),
                            {}, m_sql);
    // SQLGetData reads from the row the cursor is on, so in a larger block the cursor is first
    // moved to this row, counted from 1.
    if (m_blockRows > 1 && !SQL_SUCCEEDED(SQLSetPos(m_statement, SQLSETPOSIROW(m_row + 1),
                                                    SQL_POSITION, SQL_LOCK_NO_CHANGE)))
        fail(QStringLiteral("Cannot position on row %1 of the block").arg(m_row + 1));
    readWhole(index);
    if (column.wholeNull)
        return false;
    out = column.whole;
    return true;
}

} // namespace korva::odbc
