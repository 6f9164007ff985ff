// The statements of the query helper routines.
#pragma once

#include "platform/data/Dialect.h"

#include <QString>

namespace korva {

/// The text of the query helpers' statement `name` in the dialect ("LoadCompanyLogo",
/// "ServerNow"). Throws DatabaseError when it is missing.
QString queryStatement(Dialect dialect, const QString& name);

} // namespace korva
