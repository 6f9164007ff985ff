// A database connection: named parameters, a driver chosen from the database URI, and hooks
// that prepare every new session.
#pragma once

#include "platform/data/Dialect.h"
#include "platform/data/TypeMapRules.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace korva {

class DriverConnection;

/// The database parameter holds a URI that picks the driver: "sqlite:PATH" (more drivers are
/// listed in DriverRegistry.cpp). The connection opens on demand when a statement runs on it.
class Connection {
public:
    using AfterConnect = std::function<void(Connection& connection)>;
    /// Runs right after a driver's native open, before the after-connect handler, with the
    /// driver's own handle (sqlite3* for "sqlite").
    using NativeInitializer = std::function<void(void* handle, const Connection& connection)>;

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

    /// Opens (when closed) and runs the after-connect handler. Throws DatabaseError for an
    /// unknown driver or a failed open; a handler that throws closes the connection again and
    /// its error propagates.
    void open();
    void close();
    bool connected() const { return m_driver != nullptr; }

    /// The dialect of the driver; opens the connection when closed.
    Dialect dialect();

    void setAfterConnect(AfterConnect handler) { m_afterConnect = std::move(handler); }
    /// Initializer for the driver named `driverName` ("sqlite"); ignored by other drivers.
    void setNativeInitializer(const QString& driverName, NativeInitializer initializer);
    const NativeInitializer* nativeInitializer(const QString& driverName) const;

    /// Rules applied to every result column of every statement; the session's rules by default.
    void setTypeMapRules(std::vector<TypeMapRule> rules) { m_typeMapRules = std::move(rules); }
    const std::vector<TypeMapRule>& typeMapRules() const { return m_typeMapRules; }

    /// The open driver connection, opening on demand; for queries.
    DriverConnection& driverConnection();

private:
    std::vector<std::pair<QString, QString>>::iterator findParam(const QString& name);

    std::vector<std::pair<QString, QString>> m_params;
    std::unique_ptr<DriverConnection> m_driver;
    AfterConnect m_afterConnect;
    std::map<QString, NativeInitializer> m_initializers;
    std::vector<TypeMapRule> m_typeMapRules = sessionTypeMapRules();
};

} // namespace korva
