// The statements that prepare a database session.
#pragma once

#include "platform/data/Dialect.h"

#include <QString>

namespace korva {

/// The text of the session statement `name` in the dialect ("SetRole", "SetNlsParameters",
/// "SetEmpresa"). Throws DatabaseError when it is missing.
QString sessionStatement(Dialect dialect, const QString& name);

} // namespace korva
