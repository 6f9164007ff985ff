// The statement time limit as the deployment configures it.
#pragma once

#include <QString>

namespace korva {

/// KORVA_STATEMENT_TIMEOUT: whole seconds a statement may run and wait for a lock, as a
/// connection's Statement_Timeout text; empty when unset (no limit). Throws DatabaseError
/// naming the setting when it holds anything but a whole number of seconds.
QString deploymentStatementTimeout();

} // namespace korva
