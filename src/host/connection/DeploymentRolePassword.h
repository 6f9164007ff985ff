// The role password as the deployment configures it.
#pragma once

#include <QString>

namespace korva {

/// The deployment's role password (KORVA_ROLE_PASSWORD, else the owner-only file named by
/// KORVA_ROLE_PASSWORD_FILE, else ~/.config/korva/role-password). Read on every session
/// set-up, so a changed setting applies to the next session. Throws DatabaseError, never
/// containing the password, when none is configured or the file cannot be used.
QString deploymentRolePassword();

} // namespace korva
