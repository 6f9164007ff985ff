// Running queries: parameter rewrite, binding, execution and fetch.
#include "platform/data/Query.h"

#include "platform/core/Errors.h"
#include "platform/data/Connection.h"
#include "platform/data/Driver.h"
#include "platform/data/ResultReader.h"
#include "platform/data/SqlParameters.h"

#include <QRegularExpression>

namespace korva {

Query::Query(Connection& connection)
    : m_connection(connection) {}

Query::~Query() = default;

void Query::setSql(const QStringList& lines) {
    close();
    m_lines = lines;
    m_params.update(sqlParameterNames(m_lines.join(u'\n')));
}

void Query::setText(const QString& text) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = text.split(lineBreak);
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

template <typename Work> auto Query::run(Work work) {
    DriverConnection& driver = m_connection.driverConnection();
    // The statement's clock starts before it is prepared: preparing may wait for a lock.
    m_connection.statementControl().begin();
    const QString sql = m_lines.join(u'\n');
    try {
        const RewrittenSql rewritten = rewriteSqlParameters(sql, driver.placeholderStyle());
        std::vector<const Param*> values;
        values.reserve(rewritten.bindOrder.size());
        for (const int index : rewritten.bindOrder) {
            const Param& param = m_params.at(index);
            if (!param.isAssigned())
                throw DatabaseError(
                    QStringLiteral("Parameter '%1' has no value").arg(param.name()));
            values.push_back(&param);
        }
        const std::unique_ptr<DriverStatement> statement = driver.prepare(rewritten.text);
        statement->bind(values);
        statement->execute();
        return work(*statement);
    } catch (const DatabaseError& error) {
        // A statement that lost the session fails with the server's words; the next use of the
        // connection opens a new session rather than failing the same way (class 08 is
        // "connection exception" in every driver's SQLSTATE).
        if (error.sqlState().startsWith(QLatin1StringView("08")) || driver.sessionLost())
            m_connection.dropLostSession();
        // Report the text as written, with its parameter names, not the driver's rewrite.
        throw DatabaseError(error.message(), error.sqlState(), sql);
    }
}

void Query::execSql() {
    run([](DriverStatement&) {});
}

RowTable Query::fetchAll() {
    return run([this](DriverStatement& statement) {
        return readRows(statement, m_connection.typeMapRules());
    });
}

} // namespace korva
