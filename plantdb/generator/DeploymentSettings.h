// The deployment settings a seeded database carries.
#pragma once

#include <QString>

namespace korva::plantdb {

class RowSink;

/// Keys of the settings table KORVA.CONFIGURACAO.
namespace settingKeys {
inline const QString rolePasswordSalt = QStringLiteral("ROLE_PASSWORD_SALT");
inline const QString rolePasswordHash = QStringLiteral("ROLE_PASSWORD_SHA256");
/// A pinned server clock, "YYYY-MM-DD HH:MM:SS"; absent: the local clock.
inline const QString clock = QStringLiteral("SYSDATE");
} // namespace settingKeys

/// Writes the settings table with a fresh salt and the hash of the role password; the
/// password itself is not stored.
void writeDeploymentSettings(RowSink& sink, const QString& rolePassword);

} // namespace korva::plantdb
