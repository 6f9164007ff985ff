// What prepares every new session of the module's connection.
#include "host/connection/ModuleSessionHook.h"

#include "host/connection/DeploymentRolePassword.h"
#include "plantdb/runtime/PlantSession.h"
#include "session/SessionSetup.h"

namespace korva {

ModuleSessionHook::ModuleSessionHook(RolePasswordSource rolePassword)
    : m_rolePassword(rolePassword ? std::move(rolePassword)
                                  : RolePasswordSource(&deploymentRolePassword)) {}

void ModuleSessionHook::sessionOpened(Connection& connection) {
    // The plant's SQLite stand-in keeps its procedures and functions in the session: they are
    // registered before the set-up calls them.
    plantdb::preparePlantSession(connection);
    runSessionSetup(connection, m_rolePassword());
}

} // namespace korva
