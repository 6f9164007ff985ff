// Connection parameters, driver choice and the open/close life cycle.
#include "platform/data/Connection.h"

#include "platform/core/Errors.h"
#include "platform/data/Driver.h"
#include "platform/data/DriverRegistry.h"

#include <algorithm>

namespace korva {

Connection::Connection() = default;

Connection::~Connection() = default;

std::vector<std::pair<QString, QString>>::iterator Connection::findParam(const QString& name) {
    return std::find_if(m_params.begin(), m_params.end(), [&](const auto& param) {
        return param.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString Connection::param(const QString& name) const {
    for (const auto& [key, value] : m_params) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

void Connection::setParam(const QString& name, const QString& value) {
    close();
    const auto found = findParam(name);
    if (found != m_params.end())
        found->second = value;
    else
        m_params.emplace_back(name, value);
}

void Connection::removeParam(const QString& name) {
    close();
    const auto found = findParam(name);
    if (found != m_params.end())
        m_params.erase(found);
}

void Connection::open() {
    if (connected())
        return;
    const QString uri = database();
    if (uri.isEmpty())
        throw DatabaseError(QStringLiteral("No database is given to connect to"));
    const DriverEntry* driver = findDriver(uri);
    if (!driver)
        throw DatabaseError(noDriverMessage(uri));
    m_driver = driver->connect(*this);
    if (!m_sessionHook)
        return;
    try {
        m_sessionHook->sessionOpened(*this);
    } catch (const DatabaseError&) {
        close();
        throw;
    } catch (const std::exception& error) {
        close();
        throw DatabaseError(
            QStringLiteral("The session set-up failed: %1").arg(QString::fromUtf8(error.what())));
    } catch (...) {
        close();
        throw;
    }
}

void Connection::close() {
    m_driver.reset();
}

Dialect Connection::dialect() {
    return driverConnection().dialect();
}

DriverConnection& Connection::driverConnection() {
    open();
    // A session hook may have closed the connection without failing.
    if (!m_driver)
        throw DatabaseError(QStringLiteral("The connection was closed while it was opened"));
    return *m_driver;
}

std::any Connection::anyNativeHandle() {
    return driverConnection().nativeHandle();
}

} // namespace korva
