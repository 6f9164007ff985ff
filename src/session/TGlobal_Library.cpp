// The session module: the module's one database connection and what prepares its sessions.
#include "TGlobal_Library.h"

#include "DeploymentRolePassword.h"
#include "SessionSetup.h"
#include "plantdb/sqlite/SqlitePlantConnection.h"

namespace korva {

TGlobal_Library* Global_Library = nullptr;

TGlobal_Library::TGlobal_Library(NotificationLog log)
    : m_log(std::move(log)) {
    // The plant's SQLite stand-in keeps its procedures and functions in the session: they are
    // registered on every new SQLite session, before the set-up calls them.
    plantdb::installSqlitePlantFunctions(DBXConnection);
    DBXConnection.setAfterConnect(
        [](Connection& connection) { runSessionSetup(connection, deploymentRolePassword()); });
}

TGlobal_Library::~TGlobal_Library() {
    DBXConnection.close();
}

void TGlobal_Library::SetEmpresa(double codigo_empresa) {
    setSessionCompany(DBXConnection, codigo_empresa);
}

void TGlobal_Library::SaveLog(const QString& msg, const QString& Nome) const {
    m_log.save(msg, Nome);
}

} // namespace korva
