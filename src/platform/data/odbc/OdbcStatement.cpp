// Statements on ODBC: typed binds, direct execution, conversion of fetched values.
#include "platform/data/odbc/OdbcStatement.h"

#include "platform/core/Errors.h"
#include "platform/data/DatabaseDateText.h"
#include "platform/data/NumberText.h"
#include "platform/data/Param.h"
#include "platform/data/odbc/OdbcColumnType.h"
#include "platform/data/odbc/OdbcDiagnostics.h"

#include <cmath>
#include <cstring>
#include <future>
#include <stdexcept>

#include <sql.h>
#include <sqlext.h>

namespace korva::odbc {

namespace {

/// Longest text and binary values sent as VARCHAR and VARBINARY; longer ones go as LONG
/// types (Oracle's NVARCHAR2 holds 2000 characters, RAW 2000 bytes).
constexpr qsizetype longValue = 2000;
/// Characters of a text column kept in the block; longer values are read whole on demand.
constexpr quint64 blockTextCharacters = 1024;
/// Characters of a text column whose driver declares no size.
constexpr quint64 undeclaredTextCharacters = 255;
/// Text and binary columns declared larger than this are large objects, read row by row.
constexpr quint64 largeObjectSize = 65535;

// Copies the raw object bytes, so the parameter owns what the driver reads at execution, after the
// bound temporary is gone. Only for plain types such as numbers and ODBC structs.
template <typename T> QByteArray bytesOf(const T& value) {
    return QByteArray(reinterpret_cast<const char*>(&value), qsizetype(sizeof value));
}

// Copied with memcpy because the fetched bytes carry no alignment promise for T. The view must
// hold at least sizeof(T) bytes; that is not checked here.
template <typename T> T valueOf(QByteArrayView bytes) {
    T value{};
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

// Turns decodeDateTime's std::invalid_argument into a DatabaseError, so callers of bind() meet one
// kind of failure for a date out of range.
SQL_TIMESTAMP_STRUCT timestampOf(DateTime value) {
    DateTimeParts parts;
    try {
        parts = decodeDateTime(value);
    } catch (const std::invalid_argument&) {
        throw DatabaseError(QStringLiteral("A date parameter lies outside the years 1 to 9999"));
    }
    SQL_TIMESTAMP_STRUCT timestamp{};
    timestamp.year = SQLSMALLINT(parts.year);
    timestamp.month = SQLUSMALLINT(parts.month);
    timestamp.day = SQLUSMALLINT(parts.day);
    timestamp.hour = SQLUSMALLINT(parts.hour);
    timestamp.minute = SQLUSMALLINT(parts.minute);
    timestamp.second = SQLUSMALLINT(parts.second);
    // ODBC counts the fraction in nanoseconds: 250 milliseconds become 250000000. readDateTime()
    // divides by the same factor on the way back.
    timestamp.fraction = SQLUINTEGER(parts.millisecond) * 1000000u;
    return timestamp;
}

// Chooses the C type and buffer width of a column. The read methods later switch on this cType, so
// a type added here needs a branch in each of them. Widths are in bytes and include the
// terminator.
FetchFormat fetchFormat(const ColumnDescription& column, quint64 declaredSize) {
    switch (column.type) {
    case DataType::Int64:
        return {SQL_C_SBIGINT, sizeof(SQLBIGINT), 0};
    case DataType::Double:
        return {SQL_C_DOUBLE, sizeof(SQLDOUBLE), 0};
    // Precision 10 gives 10 + 3 + 1 = 14 bytes, the last for the terminator. Without a known
    // precision the width is 65 bytes.
    case DataType::BCD:
    case DataType::FmtBCD:
    case DataType::Unknown:
        // Decimals as their exact text: sign, digits, point and a leading zero.
        return {SQL_C_CHAR, (column.precision > 0 ? column.precision + 3 : 64) + 1, 1};
    case DataType::DriverDateTime:
        return {SQL_C_TYPE_TIMESTAMP, sizeof(SQL_TIMESTAMP_STRUCT), 0};
    // A binary column declared as 200 bytes gets a width of 200. One of undeclared size, or above
    // largeObjectSize, gets width 0, which makes the whole result arrive one row at a time.
    case DataType::Bytes:
        return {SQL_C_BINARY,
                declaredSize > 0 && declaredSize <= largeObjectSize ? qsizetype(declaredSize) : 0,
                0};
    default:
        break;
    }
    if (declaredSize > largeObjectSize)
        return {SQL_C_WCHAR, 0, 2};
    // Unlike binary, text of undeclared size keeps a width: 255 characters take (255 + 1) * 2 =
    // 512 bytes. A column declared with 4000 characters is cut to 1024 and takes 2050 bytes, and
    // its longer values are read whole.
    const quint64 characters =
        declaredSize == 0 ? undeclaredTextCharacters : qMin(declaredSize, blockTextCharacters);
    return {SQL_C_WCHAR, qsizetype(characters + 1) * 2, 2};
}

} // namespace

OdbcStatement::OdbcStatement(void* connection, const QString& sql, const OdbcDriverTraits& traits,
                             StatementControl& control)
    : m_control(control)
    , m_sql(sql)
    , m_traits(traits) {
    // Starts as a null handle, so that m_statement takes over a null one if the allocation fails.
    SQLHSTMT raw = SQL_NULL_HSTMT;
    const SQLRETURN rc = SQLAllocHandle(SQL_HANDLE_STMT, connection, &raw);
    m_statement.reset(raw);
    // The diagnostics are read from the connection, as a failed allocation leaves no statement
    // handle that could hold them.
    if (!SQL_SUCCEEDED(rc))
        throw odbcError(SQL_HANDLE_DBC, connection, QStringLiteral("Cannot make a statement"), {},
                        m_sql);
    // The module's statements hold no ODBC escape clauses; braces are left to the server.
    SQLSetStmtAttr(m_statement.get(), SQL_ATTR_NOSCAN, SQLPOINTER(SQL_NOSCAN_ON), 0);
    // A timeout of zero leaves the driver's own default in place. The return code is not looked
    // at, so a driver that refuses the attribute does not keep the statement from being made.
    if (const auto timeout = control.timeout(); timeout.count() > 0)
        SQLSetStmtAttr(m_statement.get(), SQL_ATTR_QUERY_TIMEOUT,
                       SQLPOINTER(SQLULEN(timeout.count())), 0);
}

// Works in two passes: the first converts every value into m_parameters, the second hands the
// driver pointers into those elements. ODBC reads through the pointers only at execution, so
// m_parameters must not be resized or changed between bind() and execute().
void OdbcStatement::bind(const std::vector<const Param*>& values) {
    m_parameters.assign(values.size(), BoundParameter());
    for (size_t i = 0; i < values.size(); ++i) {
        const Param& param = *values[i];
        BoundParameter& bound = m_parameters[i];
        switch (param.type()) {
        case ParamType::Float:
            bound = {SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, bytesOf(param.asFloat()), 0};
            break;
        case ParamType::Integer:
            // Nineteen digits hold every qint64; the largest, 9223372036854775807, has exactly
            // nineteen.
            bound = {SQL_C_SBIGINT, SQL_NUMERIC, 19, 0, bytesOf(qint64(param.asInteger())), 0};
            break;
        case ParamType::Date:
        case ParamType::Timestamp: {
            const DateTime value =
                param.type() == ParamType::Date ? dateOf(param.asDateTime()) : param.asDateTime();
            const SQL_TIMESTAMP_STRUCT timestamp = timestampOf(value);
            // Milliseconds only when there are some, so a whole second binds like a DATE.
            const bool fraction = timestamp.fraction != 0;
            // The size is the length of the timestamp as text: "2024-05-01 12:30:00" has 19
            // characters, and a point with three digits makes 23.
            bound = {SQL_C_TYPE_TIMESTAMP,    SQL_TYPE_TIMESTAMP, fraction ? 23ul : 19ul,
                     short(fraction ? 3 : 0), bytesOf(timestamp), 0};
            break;
        }
        case ParamType::String: {
            const QString text = param.asString();
            // Sizes count UTF-16 units, the buffer two bytes for each. The units are copied, since
            // `text` ends with this block. An empty string is declared with size 1 but sent with
            // an indicator of 0, which keeps it distinct from null.
            bound = {SQL_C_WCHAR,
                     short(text.size() > longValue ? SQL_WLONGVARCHAR : SQL_WVARCHAR),
                     (unsigned long)qMax<qsizetype>(text.size(), 1),
                     0,
                     QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2),
                     0};
            break;
        }
        case ParamType::Bytes: {
            const QByteArray bytes = param.asBytes();
            bound = {SQL_C_BINARY,
                     short(bytes.size() > longValue ? SQL_LONGVARBINARY : SQL_VARBINARY),
                     (unsigned long)qMax<qsizetype>(bytes.size(), 1),
                     0,
                     bytes,
                     0};
            break;
        }
        case ParamType::Unknown:
            bound = {SQL_C_CHAR, SQL_VARCHAR, 1, 0, QByteArray(), 0};
            break;
        }
        // The indicator alone tells the driver about null; otherwise it gives the length in bytes,
        // not characters, so a text of 5 units has 10.
        bound.indicator = param.isNull() ? SQL_NULL_DATA : SQLLEN(bound.value.size());
    }
    // Drops the bindings of an earlier bind(), whose pointers went stale when m_parameters was
    // assigned anew.
    SQLFreeStmt(m_statement.get(), SQL_RESET_PARAMS);
    for (size_t i = 0; i < m_parameters.size(); ++i) {
        BoundParameter& bound = m_parameters[i];
        // ODBC numbers parameters from 1. The non-const data() detaches a shared QByteArray, so
        // the driver points at a buffer that belongs to this element.
        if (!SQL_SUCCEEDED(SQLBindParameter(m_statement.get(), SQLUSMALLINT(i + 1), SQL_PARAM_INPUT,
                                            bound.cType, bound.sqlType, bound.size, bound.digits,
                                            bound.value.data(), SQLLEN(bound.value.size()),
                                            &bound.indicator)))
            throw odbcError(SQL_HANDLE_STMT, m_statement.get(),
                            QStringLiteral("Cannot bind parameter %1").arg(i + 1), {}, m_sql);
    }
}

// Can be run again with the same binds: SQL_CLOSE discards the old cursor but keeps the parameters
// bound, and has no effect when no cursor is open. The old rows, columns and formats go first, so
// a failed run leaves no earlier result to read.
void OdbcStatement::execute() {
    if (m_sql.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("The statement text is empty"), {}, m_sql);
    m_rows.reset();
    m_columns.clear();
    m_formats.clear();
    SQLFreeStmt(m_statement.get(), SQL_CLOSE);
    const SQLRETURN rc = executeWatched();
    // ODBC 3 gives SQL_NO_DATA for an UPDATE or DELETE that touched no row. That is a success
    // without a result set, so m_rows stays null.
    if (rc == SQL_NO_DATA)
        return;
    if (!SQL_SUCCEEDED(rc)) {
        // Read before any other call on the handle, because the next ODBC call clears the
        // diagnostics. The timeout states count only when a limit was set; 57014 also reports
        // queries cancelled for other reasons.
        const DatabaseError error = odbcError(SQL_HANDLE_STMT, m_statement.get(), {}, {}, m_sql);
        // The driver's SQL_ATTR_QUERY_TIMEOUT fired: HYT00, or the server's own 57014 where the
        // driver hands the limit to the server (psqlODBC).
        if (m_control.timeout().count() > 0 && (error.sqlState() == QLatin1StringView("HYT00") ||
                                                error.sqlState() == QLatin1StringView("57014")))
            throw m_control.timeoutError(m_sql);
        throw error;
    }
    describeColumns();
    // A statement without result columns gets no row block, and next() then answers false at once.
    if (!m_columns.empty())
        m_rows = std::make_unique<OdbcRowBlock>(m_statement.get(), m_formats,
                                                m_traits.getDataExtensions, m_sql);
}

// Returns the code of SQLExecDirectW, or passes a stop on to the control. The worker uses the
// handle and the text of m_sql directly; both stay valid because the future of std::async waits
// for its thread even when an exception leaves this method.
short OdbcStatement::executeWatched() {
    SQLHSTMT statement = m_statement.get();
    const SQLWCHAR* text = reinterpret_cast<const SQLWCHAR*>(m_sql.utf16());
    std::future<SQLRETURN> run = std::async(std::launch::async, [statement, text] {
        return SQLExecDirectW(statement, const_cast<SQLWCHAR*>(text), SQL_NTS);
    });
    StatementControl::Stop stop = StatementControl::Stop::None;
    // A statement that ends within the first interval is never checked, so short ones do not pay
    // for the watching.
    while (run.wait_for(StatementControl::checkInterval) != std::future_status::ready) {
        // Checked on every turn, so the watcher goes on being told until the driver returns.
        const StatementControl::Stop now = m_control.check();
        // SQLCancel is the one call ODBC allows on a statement that runs on another thread.
        if (now != StatementControl::Stop::None && stop == StatementControl::Stop::None) {
            // The first stop is kept and cancels once; later turns only call check().
            stop = now;
            SQLCancel(statement);
        }
    }
    const SQLRETURN rc = run.get();
    // The stop comes before the driver's code, so neither the error a cancel provokes nor a
    // success that just beat it hides the reason.
    if (stop != StatementControl::Stop::None)
        m_control.raise(stop, m_sql);
    return rc;
}

// Fills m_columns and m_formats in step, so one index serves both. ODBC numbers columns from 1,
// the vectors from 0. A count of zero leaves both empty.
void OdbcStatement::describeColumns() {
    SQLSMALLINT count = 0;
    if (!SQL_SUCCEEDED(SQLNumResultCols(m_statement.get(), &count)))
        throw odbcError(SQL_HANDLE_STMT, m_statement.get(), {}, {}, m_sql);
    for (SQLUSMALLINT number = 1; number <= SQLUSMALLINT(count); ++number) {
        SQLWCHAR name[512] = {};
        SQLSMALLINT nameLength = 0;
        OdbcColumnShape shape;
        SQLULEN size = 0;
        SQLSMALLINT nullable = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(m_statement.get(), number, name,
                                           SQLSMALLINT(std::size(name)), &nameLength,
                                           &shape.sqlType, &size, &shape.digits, &nullable)))
            throw odbcError(SQL_HANDLE_STMT, m_statement.get(),
                            QStringLiteral("Cannot describe result column %1").arg(number), {},
                            m_sql);
        shape.size = size;
        ColumnDescription column = odbcColumnType(shape, m_traits.unknownDecimalSize);
        // The driver reports the full length even when it cut the name, so the length is capped at
        // the 511 units that fit beside the terminator.
        column.name =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(name),
                               qMin<qsizetype>(nameLength, qsizetype(std::size(name)) - 1));
        m_formats.push_back(fetchFormat(column, shape.size));
        m_columns.push_back(std::move(column));
    }
}

bool OdbcStatement::next() {
    return m_rows && m_rows->next();
}

// Call only after next() returned true, which also ensures that m_rows exists.
bool OdbcStatement::cell(int column, QByteArrayView& value) {
    return m_rows->cell(column, value);
}

// Only wide text is converted, into m_text, which readText() also uses; other types come back as
// the fetched view itself.
QByteArrayView OdbcStatement::utf8(int column, QByteArrayView fetched) {
    if (m_formats[size_t(column)].cType != SQL_C_WCHAR)
        return fetched;
    const QStringView text(reinterpret_cast<const char16_t*>(fetched.data()), fetched.size() / 2);
    // One UTF-16 unit needs at most three bytes of UTF-8, and a surrogate pair four for its two
    // units. The excess is cut once the real end is known.
    m_text.resize(text.size() * 3);
    char* end = m_toUtf8.appendToBuffer(m_text.data(), text);
    m_text.truncate(end - m_text.data());
    return m_text;
}

// SQL_C_CHAR marks the columns that fetchFormat() reads as decimal text.
DataType OdbcStatement::typeWithoutValues(int column) {
    return m_formats[size_t(column)].cType == SQL_C_CHAR ? DataType::Double : DataType::String;
}

// Judges the current value, not the declared type: a decimal column can be Integer in one row and
// Real in the next. Timestamps fall to the default and count as Text.
ValueKind OdbcStatement::valueKind(int column) {
    QByteArrayView value;
    if (!cell(column, value))
        return ValueKind::Null;
    qint64 whole = 0;
    switch (m_formats[size_t(column)].cType) {
    case SQL_C_SBIGINT:
        return ValueKind::Integer;
    case SQL_C_DOUBLE:
        return ValueKind::Real;
    case SQL_C_CHAR:
        return parseIntegerText(value, whole) ? ValueKind::Integer : ValueKind::Real;
    case SQL_C_BINARY:
        return ValueKind::Bytes;
    default:
        return ValueKind::Text;
    }
}

ReadStatus OdbcStatement::readInt64(int column, qint64& value) {
    QByteArrayView fetched;
    if (!cell(column, fetched))
        return ReadStatus::Null;
    switch (m_formats[size_t(column)].cType) {
    case SQL_C_SBIGINT:
        value = valueOf<SQLBIGINT>(fetched);
        return ReadStatus::Value;
    case SQL_C_DOUBLE: {
        const double real = valueOf<SQLDOUBLE>(fetched);
        // NaN differs from itself and so fails the first test; infinities fail the second. The
        // bound lies just below 2^63, about 9.223e18, beyond which the cast is undefined.
        if (real != std::trunc(real) || std::abs(real) >= 9.2e18)
            return ReadStatus::Invalid;
        value = qint64(real);
        return ReadStatus::Value;
    }
    case SQL_C_CHAR:
    case SQL_C_WCHAR:
        // Trimming drops blanks such as the padding of a CHAR column. utf8() lets decimal text
        // through as it is and converts wide text.
        return parseWholeNumberText(utf8(column, fetched).trimmed(), value) ? ReadStatus::Value
                                                                            : ReadStatus::Invalid;
    default:
        return ReadStatus::Invalid;
    }
}

ReadStatus OdbcStatement::readDouble(int column, double& value) {
    QByteArrayView fetched;
    if (!cell(column, fetched))
        return ReadStatus::Null;
    switch (m_formats[size_t(column)].cType) {
    case SQL_C_SBIGINT:
        // Whole numbers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
        value = double(valueOf<SQLBIGINT>(fetched));
        return ReadStatus::Value;
    case SQL_C_DOUBLE:
        value = valueOf<SQLDOUBLE>(fetched);
        return ReadStatus::Value;
    case SQL_C_CHAR:
    case SQL_C_WCHAR:
        return parseDoubleText(utf8(column, fetched).trimmed(), value) ? ReadStatus::Value
                                                                       : ReadStatus::Invalid;
    default:
        return ReadStatus::Invalid;
    }
}

ReadStatus OdbcStatement::readDateTime(int column, DateTime& value) {
    QByteArrayView fetched;
    if (!cell(column, fetched))
        return ReadStatus::Null;
    const short cType = m_formats[size_t(column)].cType;
    if (cType == SQL_C_TYPE_TIMESTAMP) {
        const auto stamp = valueOf<SQL_TIMESTAMP_STRUCT>(fetched);
        try {
            // Digits below the millisecond are cut, not rounded: a fraction of 123999999 gives
            // 123. A date that encodeDateTime rejects becomes Invalid, not an exception.
            value = encodeDateTime(stamp.year, stamp.month, stamp.day, stamp.hour, stamp.minute,
                                   stamp.second, int(stamp.fraction / 1000000u));
            return ReadStatus::Value;
        } catch (const std::invalid_argument&) {
            return ReadStatus::Invalid;
        }
    }
    if (cType != SQL_C_CHAR && cType != SQL_C_WCHAR)
        return ReadStatus::Invalid;
    const auto parsed = parseDatabaseDateTime(utf8(column, fetched));
    if (!parsed)
        return ReadStatus::Invalid;
    value = *parsed;
    return ReadStatus::Value;
}

// The view points into m_text or into the fetched data, so it must be used or copied before the
// next read.
ReadStatus OdbcStatement::readText(int column, QByteArrayView& value) {
    QByteArrayView fetched;
    if (!cell(column, fetched))
        return ReadStatus::Null;
    switch (m_formats[size_t(column)].cType) {
    case SQL_C_SBIGINT:
        m_text = QByteArray::number(valueOf<SQLBIGINT>(fetched));
        value = m_text;
        break;
    case SQL_C_DOUBLE:
        // Seventeen significant digits bring any double back exactly, at the price of texts such
        // as 0.10000000000000001 for 0.1.
        m_text = QByteArray::number(valueOf<SQLDOUBLE>(fetched), 'g', 17);
        value = m_text;
        break;
    case SQL_C_TYPE_TIMESTAMP: {
        DateTime stamp = 0;
        if (readDateTime(column, stamp) != ReadStatus::Value)
            return ReadStatus::Invalid;
        m_text = databaseDateTimeText(stamp);
        value = m_text;
        break;
    }
    default:
        value = utf8(column, fetched);
        break;
    }
    return ReadStatus::Value;
}

// Binary data passes through readText() unchanged, as utf8() converts only wide text; other
// columns give the bytes of their text form.
ReadStatus OdbcStatement::readBytes(int column, QByteArrayView& value) {
    return readText(column, value);
}

} // namespace korva::odbc
