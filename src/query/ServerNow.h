// The database server's clock.
#pragma once

#include "platform/core/DateTime.h"

namespace korva {

class Connection;

/// The server's current date-time (SYSDATE), read on `connection`. Database errors propagate.
DateTime ServerNow(Connection& connection);

} // namespace korva
