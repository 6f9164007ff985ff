// Statements on libsqlite3: binding, stepping and typed column reads.
#include "platform/data/sqlite/SqliteStatement.h"

#include "platform/core/Errors.h"
#include "platform/data/DatabaseDateText.h"
#include "platform/data/NumberText.h"
#include "platform/data/Param.h"
#include "platform/data/sqlite/SqliteColumnType.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <sqlite3.h>

namespace korva::sqlite {

namespace {

/// Whether only blanks and comments are left in the rest of a statement text.
bool isBlankSql(const char* text) {
    const char* p = text;
    while (*p) {
        // Semicolons count as blank, so "SELECT 1;;" is still one statement.
        if (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n' || *p == ';') {
            ++p;
        } else if (p[0] == '-' && p[1] == '-') {
            // Stops on the newline, which the next pass skips, or at the end of the text.
            while (*p && *p != '\n')
                ++p;
        } else if (p[0] == '/' && p[1] == '*') {
            const char* end = std::strstr(p + 2, "*/");
            // An unclosed block comment runs to the end of the text, as it does for SQLite.
            if (!end)
                return true;
            p = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

// Pairs a value's pointer with its length. The caller fetches `data` first, and that order
// matters: fetching may convert the value and change its byte count. The view points into SQLite's
// memory, so it ends with the next step, a conversion of the same column or the end of the
// statement.
QByteArrayView columnBytes(sqlite3_stmt* statement, int column, const void* data) {
    return {static_cast<const char*>(data), sqlite3_column_bytes(statement, column)};
}

} // namespace

void DatabaseCloser::operator()(sqlite3* db) const {
    // The v2 close accepts statements that are still open and postpones the real closing until the
    // last one is finalized.
    sqlite3_close_v2(db);
}

void StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

SqliteStatement::SqliteStatement(sqlite3* db, const QString& sql, SqliteWatch& watch)
    : m_db(db)
    , m_watch(watch)
    , m_sql(sql) {
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    // The length includes the terminating zero, which spares SQLite a copy of the text. `tail`
    // points into `text`, so `text` must live until the check for a second statement.
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()) + 1, &raw, &tail);
    m_statement.reset(raw);
    if (rc != SQLITE_OK)
        fail();
    // SQLite reports success without a statement when the text holds nothing but blanks or
    // comments.
    if (!m_statement)
        throw DatabaseError(QStringLiteral("The statement text is empty"), {}, m_sql);
    // "SELECT 1; -- done" passes, while "SELECT 1; SELECT 2" is refused instead of silently
    // running only its first part.
    if (tail && !isBlankSql(tail))
        throw DatabaseError(QStringLiteral("The statement text holds more than one statement"), {},
                            m_sql);
}

void SqliteStatement::fail() const {
    // The stop reason comes first, because a stopped statement also leaves an interrupt or busy
    // error in SQLite that would hide the cause. Taking it clears it, so a later failure is not
    // blamed on this stop.
    if (const StatementControl::Stop stop = m_watch.takeStop();
        stop != StatementControl::Stop::None)
        m_watch.control().raise(stop, m_sql);
    if (m_watch.lockOutlastedTimeout(m_db))
        throw m_watch.control().lockTimeoutError(m_sql);
    throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(m_db)),
                        QString::number(sqlite3_extended_errcode(m_db)), m_sql);
}

// Must run before the first step: SQLite refuses to bind to a statement that is under way, and
// nothing in this class resets one.
void SqliteStatement::bind(const std::vector<const Param*>& values) {
    sqlite3_stmt* statement = m_statement.get();
    // Surplus values are ignored and surplus placeholders are left unbound, which SQLite treats as
    // NULL: three placeholders with two values bind only positions 1 and 2.
    const int count = std::min(sqlite3_bind_parameter_count(statement), int(values.size()));
    for (int i = 0; i < count; ++i) {
        const Param& param = *values[size_t(i)];
        // SQLite counts parameters from 1, the vector from 0.
        const int position = i + 1;
        int rc = SQLITE_OK;
        if (param.isNull()) {
            rc = sqlite3_bind_null(statement, position);
        } else {
            switch (param.type()) {
            case ParamType::Float:
                rc = sqlite3_bind_double(statement, position, param.asFloat());
                break;
            case ParamType::Integer:
                rc = sqlite3_bind_int64(statement, position, param.asInteger());
                break;
            case ParamType::Date:
            case ParamType::Timestamp: {
                // SQLite has no date type, so dates travel as text, the only form readDateTime()
                // accepts back. SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed
                // because the local array dies at the end of this case.
                const QByteArray text = databaseDateTimeText(param.asDateTime());
                rc = sqlite3_bind_text(statement, position, text.constData(), int(text.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            case ParamType::String: {
                const QByteArray text = param.asString().toUtf8();
                rc = sqlite3_bind_text(statement, position, text.constData(), int(text.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            case ParamType::Bytes: {
                const QByteArray bytes = param.asBytes();
                // constData() is not null even for an empty array, so empty bytes bind as a
                // zero-length blob and not as NULL.
                rc = sqlite3_bind_blob(statement, position, bytes.constData(), int(bytes.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            case ParamType::Unknown:
                rc = sqlite3_bind_null(statement, position);
                break;
            }
        }
        if (rc != SQLITE_OK)
            fail();
    }
}

bool SqliteStatement::step() {
    const int rc = sqlite3_step(m_statement.get());
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        fail();
    m_done = true;
    return false;
}

// Takes the first step at once, so a statement without rows runs to its end here and its errors
// surface here. A query stops on its first row, which next() then hands out.
void SqliteStatement::execute() {
    m_rowPending = step();
}

std::vector<ColumnDescription> SqliteStatement::columns() {
    sqlite3_stmt* statement = m_statement.get();
    const int count = sqlite3_column_count(statement);
    std::vector<ColumnDescription> result;
    result.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        // The declared type is null for an expression such as COUNT(*); the column then matches no
        // type name and keeps its default kind.
        ColumnDescription column = sqliteColumnType(sqlite3_column_decltype(statement, i));
        column.name = QString::fromUtf8(sqlite3_column_name(statement, i));
        result.push_back(std::move(column));
    }
    return result;
}

// With two rows, execute() steps onto row 1, the first call only reports it, the second steps onto
// row 2, and the third finds the end and returns false, as does every later call.
bool SqliteStatement::next() {
    if (m_rowPending) {
        m_rowPending = false;
        return true;
    }
    // Stepping a finished statement would run it again.
    return !m_done && step();
}

// Tells how the current row stores the value, which in SQLite may differ from row to row and from
// the declared type. Ask before reading, since a read may convert the value.
ValueKind SqliteStatement::valueKind(int column) {
    switch (sqlite3_column_type(m_statement.get(), column)) {
    case SQLITE_INTEGER:
        return ValueKind::Integer;
    case SQLITE_FLOAT:
        return ValueKind::Real;
    case SQLITE_TEXT:
        return ValueKind::Text;
    case SQLITE_BLOB:
        return ValueKind::Bytes;
    default:
        return ValueKind::Null;
    }
}

ReadStatus SqliteStatement::readInt64(int column, qint64& value) {
    sqlite3_stmt* statement = m_statement.get();
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return ReadStatus::Null;
    case SQLITE_INTEGER:
        value = sqlite3_column_int64(statement, column);
        return ReadStatus::Value;
    case SQLITE_FLOAT: {
        // A whole number kept as a real reads as that number; a fraction does not.
        const double real = sqlite3_column_double(statement, column);
        // The bound lies just under 2^63, about 9.223e18, so the cast below cannot overflow, and
        // infinity is refused too. 5.0 reads as 5, while 5.5 is Invalid.
        if (real != std::trunc(real) || std::abs(real) >= 9.2e18)
            return ReadStatus::Invalid;
        value = qint64(real);
        return ReadStatus::Value;
    }
    case SQLITE_TEXT: {
        const QByteArrayView text =
            columnBytes(statement, column, sqlite3_column_text(statement, column));
        return parseIntegerText(text.trimmed(), value) ? ReadStatus::Value : ReadStatus::Invalid;
    }
    default:
        return ReadStatus::Invalid;
    }
}

ReadStatus SqliteStatement::readDouble(int column, double& value) {
    sqlite3_stmt* statement = m_statement.get();
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return ReadStatus::Null;
    case SQLITE_INTEGER:
    // SQLite converts an integer to double here; beyond 2^53 the result may be rounded.
    case SQLITE_FLOAT:
        value = sqlite3_column_double(statement, column);
        return ReadStatus::Value;
    case SQLITE_TEXT: {
        const QByteArrayView text =
            columnBytes(statement, column, sqlite3_column_text(statement, column));
        return parseDoubleText(text.trimmed(), value) ? ReadStatus::Value : ReadStatus::Invalid;
    }
    default:
        return ReadStatus::Invalid;
    }
}

ReadStatus SqliteStatement::readDateTime(int column, DateTime& value) {
    sqlite3_stmt* statement = m_statement.get();
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return ReadStatus::Null;
    case SQLITE_TEXT: {
        const auto parsed = parseDatabaseDateTime(
            columnBytes(statement, column, sqlite3_column_text(statement, column)));
        if (!parsed)
            return ReadStatus::Invalid;
        value = *parsed;
        return ReadStatus::Value;
    }
    // Numbers are not taken for dates: an integer could be seconds or days, so it is Invalid.
    default:
        return ReadStatus::Invalid;
    }
}

ReadStatus SqliteStatement::readText(int column, QByteArrayView& value) {
    sqlite3_stmt* statement = m_statement.get();
    // SQLite turns numbers into text here, so an integer 42 reads as "42". A null pointer counts
    // as Null only if the type agrees; otherwise the result is an empty text.
    const unsigned char* text = sqlite3_column_text(statement, column);
    if (!text && sqlite3_column_type(statement, column) == SQLITE_NULL)
        return ReadStatus::Null;
    value = text ? columnBytes(statement, column, text) : QByteArrayView();
    return ReadStatus::Value;
}

ReadStatus SqliteStatement::readBytes(int column, QByteArrayView& value) {
    sqlite3_stmt* statement = m_statement.get();
    // The type has to decide, because SQLite also returns a null pointer for a zero-length blob,
    // which must read as an empty value and not as Null.
    if (sqlite3_column_type(statement, column) == SQLITE_NULL)
        return ReadStatus::Null;
    value = columnBytes(statement, column, sqlite3_column_blob(statement, column));
    return ReadStatus::Value;
}

} // namespace korva::sqlite
