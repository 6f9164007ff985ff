/*
 * Writes the settings table as two key and value rows, first the salt and then the hash computed
 * from it.
 */
#include "plantdb/generator/DeploymentSettingsRows.h"

#include "plantdb/generator/RowSink.h"
#include "plantdb/runtime/DeploymentSettings.h"
#include "plantdb/runtime/RolePassword.h"

#include <array>

using namespace Qt::StringLiterals;

namespace korva::plantdb {

void writeDeploymentSettings(RowSink& sink, const QString& rolePassword) {
    const QString salt = newRolePasswordSalt();
    sink.beginTable({u"KORVA"_s, u"CONFIGURACAO"_s, {u"CHAVE"_s, u"VALOR"_s}});
    const std::array<FieldValue, 2> saltRow = {settingKeys::rolePasswordSalt, salt};
    sink.writeRow(saltRow);
    // The hash must use the salt stored just above; a second call to newRolePasswordSalt() here
    // would leave a pair that does not match.
    const std::array<FieldValue, 2> hashRow = {settingKeys::rolePasswordHash,
                                               rolePasswordHash(salt, rolePassword)};
    sink.writeRow(hashRow);
    sink.endTable();
}

} // namespace korva::plantdb
