// Reading the module's SQL statements from their compiled-in files, one folder per dialect.
#pragma once

#include "platform/data/Dialect.h"

#include <QString>

namespace korva {

/// The folder name of a dialect's statements: "oracle", "postgresql" or "sqlite".
QString dialectFolder(Dialect dialect);

/// The text of ":/sql/<group>/<dialect folder>/<name>.sql". The library that holds the group's
/// resource file must have registered it. Throws DatabaseError when the statement is missing.
QString statementText(const QString& group, Dialect dialect, const QString& name);

} // namespace korva
