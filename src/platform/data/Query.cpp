// Running queries: parameter rewrite, binding, execution and fetch.
#include "platform/data/Query.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Driver.h"
#include "platform/data/ResultReader.h"
#include "platform/data/RowStream.h"
#include "platform/data/SqlParameters.h"

#include <QRegularExpression>

namespace korva {

Query::Query(Connection& connection)
    : m_connection(connection) {}

Query::~Query() = default;

void Query::setSql(const QStringList& lines) {
    // Closes before the text and parameters change. Values of parameters that the new text still
    // names survive, so they need not be set again.
    close();
    m_lines = lines;
    m_params.update(sqlParameterNames(m_lines.join(u'\n')));
}

void Query::setText(const QString& text) {
    // "\r\n" stands first in the pattern so that it counts as one break, not two.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
    // "A\r\nB\r\n" splits into "A", "B" and an empty piece. Dropping that one piece lets the
    // output of text() give the same lines again; further blank lines at the end stay.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    setSql(lines);
}

QString Query::text() const {
    QString result;
    for (const QString& line : m_lines)
        result += line + QStringLiteral("\r\n");
    return result;
}

template <typename Work> auto Query::run(RowReading reading, Work work) {
    // A worker reading a streamed statement's rows on this connection ends its block first.
    const CallerTurn turn(m_connection.turns(), &m_connection.statementControl());
    // A cancel requested meanwhile stops this statement before it is sent.
    if (turn.cancelledWhileWaiting())
        throw StatementCancelled();
    DriverConnection& driver = m_connection.driverConnection();
    // The statement's clock starts before it is prepared: preparing may wait for a lock.
    m_connection.statementControl().begin();
    const QString sql = m_lines.join(u'\n');
    // Errors from the rewrite, a missing value, the driver and the work step all reach
    // failStatement() with the query's own text, not the rewritten one.
    try {
        const RewrittenSql rewritten = rewriteSqlParameters(sql, driver.placeholderStyle());
        std::vector<const Param*> values;
        values.reserve(rewritten.bindOrder.size());
        // The values follow the placeholder order of the rewritten text, not the order of
        // m_params. They are pointers into m_params, not copies.
        for (const int index : rewritten.bindOrder) {
            const Param& param = m_params.at(index);
            if (!param.isAssigned())
                throw DatabaseError(
                    QStringLiteral("Parameter '%1' has no value").arg(param.name()));
            values.push_back(&param);
        }
        std::unique_ptr<DriverStatement> statement = driver.prepare(rewritten.text);
        statement->bind(values);
        if (reading == RowReading::Streamed)
            statement->streamRows();
        statement->execute();
        // The work runs while the turn is still held. It may move the statement out; otherwise the
        // statement is destroyed when this function returns.
        return work(statement, sql);
    } catch (const DatabaseError& error) {
        m_connection.failStatement(error, sql);
    }
}

void Query::execSql() {
    run(RowReading::AtOnce, [](std::unique_ptr<DriverStatement>&, const QString&) {});
}

// All rows are read inside run(), so the table does not depend on the statement afterwards.
RowTable Query::fetchAll() {
    return run(RowReading::AtOnce,
               [this](std::unique_ptr<DriverStatement>& statement, const QString&) {
                   return readRows(*statement, m_connection.typeMapRules());
               });
}

// The stream takes over the statement, which therefore outlives run(), and gets the query text
// along with it.
std::unique_ptr<RowStream> Query::openStream(QueueThread reading) {
    return run(RowReading::Streamed, [this, reading](std::unique_ptr<DriverStatement>& statement,
                                                     const QString& sql) {
        return std::make_unique<RowStream>(m_connection, std::move(statement), sql, reading);
    });
}

} // namespace korva
