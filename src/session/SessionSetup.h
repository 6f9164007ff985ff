// Preparing every new database session: role, language settings, company.
#pragma once

#include <QString>

namespace korva {

class Connection;

/// The connection parameter that holds the host's current company.
inline QString defaultCompanyParam() {
    return QStringLiteral("DEFAULT COMPANY");
}

/// The connection's "DEFAULT COMPANY" read with the module's number settings; 0 when it is
/// absent, empty or not a number.
double defaultCompany(const Connection& connection);

/// Prepares the session of a connection that has just opened, one statement after the other:
/// activates the role with rolePassword, sets the session's language parameters, then the
/// company: the one setSessionCompany chose when this session replaces a lost one, else
/// "DEFAULT COMPANY". The first statement that fails stops the set-up with its
/// DatabaseError (never containing the password); the statements after it are not sent.
void runSessionSetup(Connection& connection, const QString& rolePassword);

/// Makes `code` the current company of the connection's session (opened on demand, with the
/// full set-up), also of the session that replaces it if the server loses it. The connection's
/// "DEFAULT COMPANY" stays as it is.
void setSessionCompany(Connection& connection, double code);

} // namespace korva
