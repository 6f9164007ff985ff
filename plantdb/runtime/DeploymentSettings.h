// The deployment settings a plant database carries in its settings table.
#pragma once

#include <QString>

namespace korva::plantdb {

/// Keys of the settings table KORVA.CONFIGURACAO.
namespace settingKeys {
inline const QString rolePasswordSalt = QStringLiteral("ROLE_PASSWORD_SALT");
inline const QString rolePasswordHash = QStringLiteral("ROLE_PASSWORD_SHA256");
/// A pinned server clock, "YYYY-MM-DD HH:MM:SS"; absent: the local clock.
inline const QString clock = QStringLiteral("SYSDATE");
} // namespace settingKeys

} // namespace korva::plantdb
