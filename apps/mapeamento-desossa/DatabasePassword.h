// Where the command line takes the database password from.
#pragma once

#include <QString>

namespace korva {

/// The database password: the first line of `passwordFile` when one is named, else the
/// environment variable KORVA_DB_PASSWORD, else empty. A named file must be a regular file that
/// only its owner may read or write. Throws UsageError naming the file, never the password.
QString databasePassword(const QString& passwordFile);

} // namespace korva
