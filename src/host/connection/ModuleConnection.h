// Pointing the module's connection at a database and opening it.
#pragma once

#include <QString>

namespace korva {

class Connection;

/// What the module connects with: from the host's connection text or the command line.
struct ModuleLogin {
    QString database; ///< "SERVER NAME": the database URI
    QString userName;
    QString password;
    QString company; ///< "DEFAULT COMPANY"; empty for none
};

/// Sets the database, user name, password and "DEFAULT COMPANY" of the connection from
/// `login`, in that order (a change closes an open connection), and the deployment's statement
/// timeout, then opens it with a new session. Throws DatabaseError.
void openModuleConnection(Connection& connection, const ModuleLogin& login);

} // namespace korva
