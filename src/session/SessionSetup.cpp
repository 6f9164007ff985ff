// Preparing every new database session: role, language settings, company.
#include "SessionSetup.h"

#include "RoleStatement.h"
#include "SessionStatements.h"
#include "platform/core/FormatFloat.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

namespace korva {

namespace {

/// The session value that keeps the company chosen after the set-up, for a healed session.
QString chosenCompanyValue() {
    return QStringLiteral("CHOSEN COMPANY");
}

void executeCompanyStatement(Query& query, double code) {
    query.setText(sessionStatement(query.connection().dialect(), QStringLiteral("SetEmpresa")));
    // The company travels as a floating-point number, as the plant's procedure takes it.
    query.paramByName(QStringLiteral("empresa")).setAsFloat(code);
    query.execSql();
}

} // namespace

double defaultCompany(const Connection& connection) {
    return textToFloat(connection.param(defaultCompanyParam())).value_or(0.0);
}

void runSessionSetup(Connection& connection, const QString& rolePassword) {
    const Dialect dialect = connection.dialect();
    Query query(connection);
    try {
        prepareRoleStatement(query, dialect, rolePassword);
        query.execSql();
    } catch (const DatabaseError& error) {
        throw withoutPassword(error, rolePassword);
    }
    query.setText(sessionStatement(dialect, QStringLiteral("SetNlsParameters")));
    query.execSql();
    // A session opened again after the server lost the previous one goes on with the company
    // chosen in it; a new session (the first, or one after new parameters) starts with the
    // connection's "DEFAULT COMPANY".
    const QString chosen = connection.sessionValue(chosenCompanyValue());
    executeCompanyStatement(query,
                            chosen.isEmpty() ? defaultCompany(connection) : chosen.toDouble());
}

void setSessionCompany(Connection& connection, double code) {
    Query query(connection);
    executeCompanyStatement(query, code);
    connection.setSessionValue(chosenCompanyValue(), QString::number(code, 'g', 17));
}

} // namespace korva
