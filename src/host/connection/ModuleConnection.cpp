// Pointing the module's connection at a database and opening it.
#include "host/connection/ModuleConnection.h"

#include "host/connection/DeploymentStatementTimeout.h"
#include "platform/data/Connection.h"
#include "session/SessionSetup.h"

namespace korva {

// Fills in the connection's settings before opening it, so that the new session starts with them.
// An empty company removes its parameter, which keeps the value of an earlier login from carrying
// over. An invalid timeout throws before open() is reached.
void openModuleConnection(Connection& connection, const ModuleLogin& login) {
    connection.setDatabase(login.database);
    connection.setUserName(login.userName);
    connection.setPassword(login.password);
    if (login.company.isEmpty())
        connection.removeParam(defaultCompanyParam());
    else
        connection.setParam(defaultCompanyParam(), login.company);
    connection.setParam(Connection::statementTimeoutParam(), deploymentStatementTimeout());
    connection.open();
}

} // namespace korva
