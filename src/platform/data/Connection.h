// A database connection: named parameters, a driver chosen from the database URI, and the hook
// that prepares every new session.
#pragma once

#include "platform/data/ConnectionTurns.h"
#include "platform/data/Dialect.h"
#include "platform/data/SessionHook.h"
#include "platform/data/StatementControl.h"
#include "platform/data/TypeMapRules.h"

#include <QString>

#include <any>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace korva {

class DatabaseError;
class DriverConnection;
class RowStream;

/// The database parameter holds a URI that picks the driver: "sqlite:PATH" (more drivers are
/// listed in DriverRegistry.cpp). The connection opens on demand when a statement runs on it,
/// and opens again, once per use, when its session was lost.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// A parameter's value; empty when absent. Names compare without letter case.
    QString param(const QString& name) const;
    /// Sets or removes a parameter; on an open connection this closes it first, also when
    /// the value does not change, so the next open builds a new session.
    void setParam(const QString& name, const QString& value);
    void removeParam(const QString& name);

    QString database() const { return param(databaseParam()); }
    void setDatabase(const QString& value) { setParam(databaseParam(), value); }
    QString userName() const { return param(userNameParam()); }
    void setUserName(const QString& value) { setParam(userNameParam(), value); }
    QString password() const { return param(passwordParam()); }
    void setPassword(const QString& value) { setParam(passwordParam(), value); }

    static QString databaseParam() { return QStringLiteral("Database"); }
    static QString userNameParam() { return QStringLiteral("User_Name"); }
    static QString passwordParam() { return QStringLiteral("Password"); }
    /// Whole seconds a statement may run, and wait for a lock; absent or 0 for no limit.
    static QString statementTimeoutParam() { return QStringLiteral("Statement_Timeout"); }

    /// Opens (when closed) and runs the session hook on the new session. Throws DatabaseError
    /// for an unknown driver, a bad statement timeout, a failed open or a failed hook; a hook
    /// that fails leaves the connection closed.
    void open();
    /// Closes the session and forgets its session values. Statements whose rows are still
    /// being read are freed first.
    void close();
    bool connected() const { return m_driver != nullptr; }

    /// Closes a session found lost, keeping its session values, so that the next use opens a
    /// new session that the session hook sets up as the lost one was.
    void dropLostSession();

    /// A value that belongs to the open session rather than to the parameters (the company
    /// chosen after the set-up): it survives a lost session healed on the next use, and is
    /// forgotten by close() and by any parameter change. Empty when not set.
    QString sessionValue(const QString& name) const;
    void setSessionValue(const QString& name, const QString& value);

    /// Cancel request, time limit and watcher of the statements run on this connection.
    StatementControl& statementControl() { return m_statementControl; }
    /// Asks the running statement to stop (it then throws StatementCancelled). Safe from any
    /// thread and from a signal handler.
    void cancel() noexcept { m_statementControl.cancel(); }
    /// Who uses the driver connection now: this connection's caller, or a worker reading a
    /// streamed statement's rows ahead. Everything that touches the driver connection on the
    /// caller's thread holds a CallerTurn (Query does).
    ConnectionTurns& turns() { return m_turns; }

    /// The dialect of the driver; opens the connection when closed.
    Dialect dialect();

    /// The hook that prepares every new session from the next open on; null for none.
    void setSessionHook(std::unique_ptr<SessionHook> hook) { m_sessionHook = std::move(hook); }

    /// The open session's own handle when the driver's is of type Handle (sqlite3* for
    /// "sqlite:", PGconn* for "postgresql:"), else null. Opens the connection when closed.
    template <class Handle> Handle nativeHandle() {
        static_assert(std::is_pointer_v<Handle>, "a driver's handle is a pointer");
        const std::any handle = anyNativeHandle();
        const Handle* typed = std::any_cast<Handle>(&handle);
        return typed ? *typed : nullptr;
    }

    /// Rules applied to every result column of every statement; the session's rules by default.
    void setTypeMapRules(std::vector<TypeMapRule> rules) { m_typeMapRules = std::move(rules); }
    const std::vector<TypeMapRule>& typeMapRules() const { return m_typeMapRules; }

    /// The open driver connection, opening on demand; for queries, within a CallerTurn.
    DriverConnection& driverConnection();
    /// Throws `error` as the failure of statement `sql`, after dropping the session when the
    /// failure lost it (class 08, or the driver finds the session gone), so that the next
    /// use opens a new one rather than failing the same way. Within a CallerTurn.
    [[noreturn]] void failStatement(const DatabaseError& error, const QString& sql);

    /// A stream of rows keeps its statement open on this connection until it is closed.
    void streamOpened(RowStream& stream) { m_streams.push_back(&stream); }
    void streamClosed(RowStream& stream) { std::erase(m_streams, &stream); }

private:
    std::any anyNativeHandle();
    void releaseStreams() noexcept;

    std::vector<std::pair<QString, QString>> m_params;
    std::unique_ptr<DriverConnection> m_driver;
    std::unique_ptr<SessionHook> m_sessionHook;
    std::vector<std::pair<QString, QString>> m_sessionValues;
    StatementControl m_statementControl;
    ConnectionTurns m_turns;
    std::vector<TypeMapRule> m_typeMapRules = sessionTypeMapRules();
    std::vector<RowStream*> m_streams;
};

} // namespace korva
