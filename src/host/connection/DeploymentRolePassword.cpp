// The role password as the deployment configures it.
#include "host/connection/DeploymentRolePassword.h"

#include "plantdb/runtime/RolePassword.h"
#include "platform/core/Errors.h"

namespace korva {

// Turns the optional password from plantdb into a QString or a DatabaseError, so that an
// unreadable password and a missing one reach the caller as the same type. An empty optional falls
// past the try block to the final throw.
QString deploymentRolePassword() {
    try {
        if (const std::optional<QString> password = plantdb::configuredRolePassword())
            return *password;
    } catch (const plantdb::RolePasswordError& error) {
        throw DatabaseError(
            QStringLiteral("The database role password cannot be read: %1").arg(error.message()));
    }
    throw DatabaseError(QStringLiteral(
        "No database role password is configured: set KORVA_ROLE_PASSWORD or name an "
        "owner-only file with KORVA_ROLE_PASSWORD_FILE"));
}

} // namespace korva
