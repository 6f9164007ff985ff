// The rows of the deployment settings a seeded database carries.
#pragma once

#include <QString>

namespace korva::plantdb {

class RowSink;

/// Writes the settings table with a fresh salt and the hash of the role password; the
/// password itself is not stored.
void writeDeploymentSettings(RowSink& sink, const QString& rolePassword);

} // namespace korva::plantdb
