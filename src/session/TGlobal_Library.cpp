// The session module: the module's one database connection and what prepares its sessions.
#include "TGlobal_Library.h"

#include "SessionSetup.h"

namespace korva {

TGlobal_Library* Global_Library = nullptr;

TGlobal_Library::TGlobal_Library(std::unique_ptr<SessionHook> sessionHook, NotificationLog log)
    : m_log(std::move(log)) {
    DBXConnection.setSessionHook(std::move(sessionHook));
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
