// The session module: the module's one database connection and what prepares its sessions.
#pragma once

#include "platform/data/Connection.h"
#include "session/NotificationLog.h"

#include <QString>

#include <memory>

namespace korva {

/// Owns DBXConnection, on which every query of the module runs. Each open of the connection
/// (the first and every reopen, also an open on demand by a query) runs the session hook its
/// owner gives: the module's (src/host) registers the plant's functions on SQLite sessions,
/// then runs the session set-up (role, language settings, company from the connection's
/// "DEFAULT COMPANY"). Lives from the module's load to LibExit.
class TGlobal_Library {
public:
    /// The connection starts closed, with sessionHook on it (null: sessions are not
    /// prepared); log writes SaveLog's files.
    explicit TGlobal_Library(std::unique_ptr<SessionHook> sessionHook,
                             NotificationLog log = NotificationLog());
    /// Closes the connection.
    ~TGlobal_Library();
    TGlobal_Library(const TGlobal_Library&) = delete;
    TGlobal_Library& operator=(const TGlobal_Library&) = delete;

    /// Makes codigo_empresa the company of the current session (opening the connection when
    /// closed); the next session takes "DEFAULT COMPANY" again. Throws DatabaseError.
    void SetEmpresa(double codigo_empresa);

    /// Appends msg to the daily log whose file name starts with Nome ("Notificacoes_" when
    /// empty). Throws IoError when the file cannot be written.
    void SaveLog(const QString& msg, const QString& Nome) const;

    Connection DBXConnection;

private:
    NotificationLog m_log;
};

/// The module's session module: set by the module's load, cleared by LibExit before it is
/// freed; null outside that span. Forms and reports reach the connection as
/// Global_Library->DBXConnection.
extern TGlobal_Library* Global_Library;

} // namespace korva
