// Statements on libpq: typed text binds, one round trip per run, conversion of text values.
#include "platform/data/postgresql/PostgresStatement.h"

#include "platform/core/Errors.h"
#include "platform/data/DatabaseDateText.h"
#include "platform/data/NumberText.h"
#include "platform/data/Param.h"
#include "platform/data/postgresql/PostgresColumnType.h"
#include "platform/data/postgresql/PostgresResultWait.h"

#include <charconv>
#include <cmath>

#include <libpq-fe.h>

namespace korva::postgresql {

namespace {

/// Shortest text that reads back as the same double.
QByteArray doubleText(double value) {
    if (std::isnan(value))
        return QByteArrayLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QByteArrayLiteral("Infinity") : QByteArrayLiteral("-Infinity");
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QByteArray(buffer, result.ptr - buffer);
}

/// A timestamptz value without its zone offset ("2024-03-15 10:20:30-03"): the session's wall
/// clock time, as a timestamp column would give it.
QByteArrayView withoutZone(QByteArrayView text) {
    for (qsizetype i = 19; i < text.size(); ++i) {
        if (text[i] == '+' || text[i] == '-')
            return text.first(i);
    }
    return text;
}

/// The most values one statement can bind.
constexpr size_t maxParams = 65535;

/// Sends a statement without values; false when libpq refuses.
bool sendCommand(pg_conn* connection, const char* command) {
    return PQsendQueryParams(connection, command, 0, nullptr, nullptr, nullptr, nullptr, 0) != 0;
}

} // namespace

void ConnectionCloser::operator()(pg_conn* connection) const {
    PQfinish(connection);
}

void ResultClearer::operator()(pg_result* result) const {
    PQclear(result);
}

PostgresStatement::PostgresStatement(pg_conn* connection, const QString& sql,
                                     StatementControl& control)
    : m_connection(connection)
    , m_control(control)
    , m_sql(sql) {}

void PostgresStatement::bind(const std::vector<const Param*>& values) {
    // The protocol counts a statement's values in 16 bits. libpq would say so too, but only
    // once a pipeline may have begun.
    if (values.size() > maxParams)
        throw DatabaseError(QStringLiteral("A statement takes at most %1 values; this one has %2")
                                .arg(maxParams)
                                .arg(values.size()),
                            {}, m_sql);
    const size_t count = values.size();
    m_paramTypes.assign(count, typeOid::unknown);
    m_paramValues.assign(count, QByteArray());
    m_paramNull.assign(count, false);
    m_paramFormats.assign(count, 0);
    for (size_t i = 0; i < count; ++i) {
        const Param& param = *values[i];
        unsigned& type = m_paramTypes[i];
        QByteArray& text = m_paramValues[i];
        switch (param.type()) {
        case ParamType::Float:
            type = typeOid::float8;
            text = doubleText(param.asFloat());
            break;
        case ParamType::Integer:
            type = typeOid::int8;
            text = QByteArray::number(param.asInteger());
            break;
        case ParamType::Date:
            type = typeOid::date;
            if (!param.isNull())
                text = databaseDateTimeText(param.asDateTime()).first(10);
            break;
        case ParamType::Timestamp:
            type = typeOid::timestamp;
            if (!param.isNull())
                text = databaseDateTimeText(param.asDateTime());
            break;
        case ParamType::String:
            type = typeOid::text;
            text = param.asString().toUtf8();
            break;
        case ParamType::Bytes:
            type = typeOid::bytea;
            text = param.asBytes();
            m_paramFormats[i] = 1; // binary: the bytes as they are, no escaping
            break;
        case ParamType::Unknown:
            break;
        }
        m_paramNull[i] = param.isNull();
    }
}

void PostgresStatement::streamRows() {
    m_streamed = true;
}

bool PostgresStatement::sendStatement() {
    const int count = int(m_paramTypes.size());
    std::vector<const char*> values(size_t(count), nullptr);
    std::vector<int> lengths(size_t(count), 0);
    for (size_t i = 0; i < size_t(count); ++i) {
        if (!m_paramNull[i]) {
            values[i] = m_paramValues[i].constData();
            lengths[i] = int(m_paramValues[i].size());
        }
    }
    const QByteArray sql = m_sql.toUtf8();
    // The extended protocol runs exactly one statement, as the other drivers do.
    return PQsendQueryParams(m_connection, sql.constData(), count, m_paramTypes.data(),
                             values.data(), lengths.data(), m_paramFormats.data(), 0) != 0;
}

bool PostgresStatement::sendWithoutServerLimit() {
    // One pipeline, one flush: no round trip of its own. Up to the sync the three run in one
    // transaction, so that when the statement fails or is cancelled (or the RESET is) the SET
    // rolls back with it, and the session's own limit holds after it in every case. The
    // statements that follow run again under the server's limit.
    return PQenterPipelineMode(m_connection) &&
           sendCommand(m_connection, "SET statement_timeout = 0") && sendStatement() &&
           sendCommand(m_connection, "RESET statement_timeout") && PQpipelineSync(m_connection);
}

void PostgresStatement::execute() {
    // The whole result arrives in one piece that the fetch converts column by column, or row by
    // row when streamed. The server's statement_timeout counts until the last row is sent, and
    // a streamed statement sends its rows while the pages are made: for it the limit is lifted
    // on the server and kept here instead, a block at a time (RowStream restarts the clock).
    // libpq refuses a statement while another one's rows are read, but would queue it in the
    // other's pipeline, to be read as that one's results.
    if (PQpipelineStatus(m_connection) != PQ_PIPELINE_OFF)
        throw DatabaseError(QStringLiteral("another command is already in progress"), {}, m_sql);
    bool sent = false;
    if (!m_streamed)
        sent = sendStatement();
    else if (m_control.timeout().count() > 0)
        sent = sendWithoutServerLimit();
    else
        sent = sendStatement() && PQsetSingleRowMode(m_connection);
    // With the values counted in bind(), a send fails only on a broken connection, whose
    // session is dropped with whatever a pipeline holds.
    if (!sent)
        fail(nullptr);
    m_running = m_streamed;
    takeResult(waitForResult(m_connection, m_control,
                             m_streamed ? ResultWait::NextRow : ResultWait::Statement));
}

bool PostgresStatement::takeResult(WaitedResult waited) {
    m_result = std::move(waited.result);
    m_row = -1;
    const ExecStatusType status = PQresultStatus(m_result.get());
    if (status != PGRES_SINGLE_TUPLE)
        m_running = false;
    // A connection that broke while the statement was being stopped is reported as broken,
    // unless it was given up on purpose.
    if (waited.stop != StatementControl::Stop::None &&
        (waited.abandoned || PQstatus(m_connection) != CONNECTION_BAD))
        m_control.raise(waited.stop, m_sql);
    switch (status) {
    case PGRES_SINGLE_TUPLE:
        m_rowCount = 1;
        return true;
    case PGRES_TUPLES_OK:
        m_rowCount = PQntuples(m_result.get());
        return false;
    case PGRES_COMMAND_OK:
        m_rowCount = 0;
        return false;
    case PGRES_EMPTY_QUERY:
        throw DatabaseError(QStringLiteral("The statement text is empty"), {}, m_sql);
    default:
        fail(m_result.get());
    }
}

PostgresStatement::~PostgresStatement() {
    if (m_running)
        waitForResult(m_connection, m_control, ResultWait::Abandon);
}

void PostgresStatement::fail(const pg_result* result) const {
    QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : "").trimmed();
    if (message.isEmpty())
        message = QString::fromUtf8(PQerrorMessage(m_connection)).trimmed();
    if (message.isEmpty())
        message = QStringLiteral("The server gave no result");
    QString state = QString::fromLatin1(result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : "");
    // The server's own statement_timeout, set from the connection's time limit.
    if (state == QLatin1StringView("57014") && m_control.timeout().count() > 0)
        throw m_control.timeoutError(m_sql);
    // libpq's own failures carry no SQLSTATE; a lost connection is class 08.
    if (state.isEmpty() && PQstatus(m_connection) == CONNECTION_BAD)
        state = QStringLiteral("08006");
    throw DatabaseError(message, state, m_sql);
}

std::vector<ColumnDescription> PostgresStatement::columns() {
    std::vector<ColumnDescription> result;
    const ExecStatusType status = PQresultStatus(m_result.get());
    if (status != PGRES_TUPLES_OK && status != PGRES_SINGLE_TUPLE)
        return result;
    const int count = PQnfields(m_result.get());
    result.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const int modifier = PQfmod(m_result.get(), i);
        ColumnDescription column = postgresColumnType(PQftype(m_result.get(), i), modifier);
        if (PQftype(m_result.get(), i) == typeOid::numeric && modifier < 0)
            column.type = m_streamed ? DataType::Unknown : narrowNumeric(i);
        column.name = QString::fromUtf8(PQfname(m_result.get(), i));
        result.push_back(std::move(column));
    }
    return result;
}

DataType PostgresStatement::narrowNumeric(int column) const {
    bool seen = false;
    for (int row = 0; row < m_rowCount; ++row) {
        if (PQgetisnull(m_result.get(), row, column))
            continue;
        qint64 value = 0;
        const QByteArrayView text(PQgetvalue(m_result.get(), row, column),
                                  PQgetlength(m_result.get(), row, column));
        if (!parseIntegerText(text, value))
            return DataType::Double;
        seen = true;
    }
    // A column of nulls only, or no rows: the kind of the values it would hold is unknown.
    return seen ? DataType::Int64 : DataType::Double;
}

bool PostgresStatement::next() {
    if (m_row + 1 < m_rowCount) {
        ++m_row;
        return true;
    }
    // A streamed statement holds one row at a time.
    if (!m_running)
        return false;
    if (!takeResult(waitForResult(m_connection, m_control, ResultWait::NextRow)))
        return false;
    m_row = 0;
    return true;
}

DataType PostgresStatement::typeWithoutValues(int column) {
    return PQftype(m_result.get(), column) == typeOid::numeric ? DataType::Double
                                                               : DataType::String;
}

bool PostgresStatement::cell(int column, QByteArrayView& text) const {
    if (PQgetisnull(m_result.get(), m_row, column))
        return false;
    text = QByteArrayView(PQgetvalue(m_result.get(), m_row, column),
                          PQgetlength(m_result.get(), m_row, column));
    return true;
}

ValueKind PostgresStatement::valueKind(int column) {
    QByteArrayView text;
    if (!cell(column, text))
        return ValueKind::Null;
    switch (postgresColumnType(PQftype(m_result.get(), column), -1).type) {
    case DataType::Int64:
        return ValueKind::Integer;
    case DataType::Double:
        return ValueKind::Real;
    case DataType::BCD:
    case DataType::FmtBCD: {
        qint64 value = 0;
        return parseIntegerText(text, value) ? ValueKind::Integer : ValueKind::Real;
    }
    case DataType::Bytes:
        return ValueKind::Bytes;
    default:
        return ValueKind::Text;
    }
}

ReadStatus PostgresStatement::readInt64(int column, qint64& value) {
    QByteArrayView text;
    if (!cell(column, text))
        return ReadStatus::Null;
    if (PQftype(m_result.get(), column) == typeOid::boolean) {
        value = text == "t" ? 1 : 0;
        return ReadStatus::Value;
    }
    // A whole number written with decimals ("12.00") reads as that number; a fraction does not.
    return parseWholeNumberText(text, value) ? ReadStatus::Value : ReadStatus::Invalid;
}

ReadStatus PostgresStatement::readDouble(int column, double& value) {
    QByteArrayView text;
    if (!cell(column, text))
        return ReadStatus::Null;
    return parseDoubleText(text, value) ? ReadStatus::Value : ReadStatus::Invalid;
}

ReadStatus PostgresStatement::readDateTime(int column, DateTime& value) {
    QByteArrayView text;
    if (!cell(column, text))
        return ReadStatus::Null;
    const auto parsed = parseDatabaseDateTime(withoutZone(text));
    if (!parsed)
        return ReadStatus::Invalid;
    value = *parsed;
    return ReadStatus::Value;
}

ReadStatus PostgresStatement::readText(int column, QByteArrayView& value) {
    return cell(column, value) ? ReadStatus::Value : ReadStatus::Null;
}

ReadStatus PostgresStatement::readBytes(int column, QByteArrayView& value) {
    QByteArrayView text;
    if (!cell(column, text))
        return ReadStatus::Null;
    if (PQftype(m_result.get(), column) != typeOid::bytea) {
        value = text;
        return ReadStatus::Value;
    }
    size_t length = 0;
    unsigned char* bytes =
        PQunescapeBytea(reinterpret_cast<const unsigned char*>(text.data()), &length);
    if (!bytes)
        return ReadStatus::Invalid;
    m_bytes = QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(length));
    PQfreemem(bytes);
    value = m_bytes;
    return ReadStatus::Value;
}

} // namespace korva::postgresql
