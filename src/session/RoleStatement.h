// The statement that activates the module's database role, and keeping its password secret.
#pragma once

#include "platform/core/Errors.h"
#include "platform/data/Dialect.h"

#include <QString>

namespace korva {

class Query;

/// Sets the role statement of `dialect` on `query`. Oracle cannot bind the password of
/// "SET ROLE ... IDENTIFIED BY", so its text gets the password written in place of the marker
/// "{ROLE_PASSWORD}", after checking it; the other dialects bind it to ":ROLE_PASSWORD".
/// Throws DatabaseError, which never contains the password.
void prepareRoleStatement(Query& query, Dialect dialect, const QString& password);

/// templateText with its "{ROLE_PASSWORD}" marker replaced by the password, which must be one
/// or more ASCII letters and digits: anything else could change the statement, so it is
/// refused with a DatabaseError that does not contain it.
QString oracleRoleStatement(const QString& templateText, const QString& password);

/// error with every occurrence of the password (in any letter case) masked in its message and
/// statement, for an error of a statement that carried the password.
DatabaseError withoutPassword(const DatabaseError& error, const QString& password);

} // namespace korva
