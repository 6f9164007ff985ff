// Connection parameters, driver choice and the open/close life cycle.
#include "platform/data/Connection.h"

#include "platform/core/Errors.h"
#include "platform/data/Driver.h"
#include "platform/data/DriverRegistry.h"
#include "platform/data/RowStream.h"

#include <algorithm>

namespace korva {

Connection::Connection() = default;

Connection::~Connection() {
    for (RowStream* stream : m_streams)
        stream->detach();
}

namespace {

using NamedValues = std::vector<std::pair<QString, QString>>;

/// The entry of `values` under `name`, compared without letter case.
template <class Values> auto findNamed(Values& values, const QString& name) {
    return std::find_if(values.begin(), values.end(), [&](const auto& entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QString namedValue(const NamedValues& values, const QString& name) {
    const auto found = findNamed(values, name);
    return found != values.end() ? found->second : QString();
}

void setNamedValue(NamedValues& values, const QString& name, const QString& value) {
    const auto found = findNamed(values, name);
    if (found != values.end())
        found->second = value;
    else
        values.emplace_back(name, value);
}

std::chrono::seconds statementTimeout(const QString& text) {
    if (text.trimmed().isEmpty())
        return std::chrono::seconds(0);
    bool ok = false;
    const int seconds = text.trimmed().toInt(&ok);
    if (!ok || seconds < 0)
        throw DatabaseError(QStringLiteral("The statement timeout '%1' is not a whole number of "
                                           "seconds")
                                .arg(text.left(40)));
    return std::chrono::seconds(seconds);
}

} // namespace

QString Connection::param(const QString& name) const {
    return namedValue(m_params, name);
}

void Connection::setParam(const QString& name, const QString& value) {
    close();
    setNamedValue(m_params, name, value);
}

void Connection::removeParam(const QString& name) {
    close();
    const auto found = findNamed(m_params, name);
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
    m_statementControl.setTimeout(statementTimeout(param(statementTimeoutParam())));
    m_statementControl.begin();
    m_driver = driver->connect(*this);
    if (!m_sessionHook)
        return;
    // A failed set-up keeps the session values: a healed session that cannot be set up yet
    // is set up as the lost one was when the server comes back.
    try {
        m_sessionHook->sessionOpened(*this);
    } catch (const DatabaseError&) {
        m_driver.reset();
        throw;
    } catch (const SilentAbort&) {
        m_driver.reset();
        throw;
    } catch (const std::exception& error) {
        m_driver.reset();
        throw DatabaseError(
            QStringLiteral("The session set-up failed: %1").arg(QString::fromUtf8(error.what())));
    } catch (...) {
        m_driver.reset();
        throw;
    }
}

void Connection::close() {
    releaseStreams();
    m_driver.reset();
    m_sessionValues.clear();
}

void Connection::dropLostSession() {
    releaseStreams();
    m_driver.reset();
}

void Connection::releaseStreams() noexcept {
    // A statement never outlives the session it runs on; its worker, if any, is joined first.
    for (RowStream* stream : m_streams)
        stream->release();
}

void Connection::failStatement(const DatabaseError& error, const QString& sql) {
    // Class 08 is "connection exception" in every driver's SQLSTATE.
    if (m_driver &&
        (error.sqlState().startsWith(QLatin1StringView("08")) || m_driver->sessionLost()))
        dropLostSession();
    // Report the text as written, with its parameter names, not the driver's rewrite.
    throw DatabaseError(error.message(), error.sqlState(), sql);
}

QString Connection::sessionValue(const QString& name) const {
    return namedValue(m_sessionValues, name);
}

void Connection::setSessionValue(const QString& name, const QString& value) {
    setNamedValue(m_sessionValues, name, value);
}

Dialect Connection::dialect() {
    const CallerTurn turn(m_turns, &m_statementControl);
    return driverConnection().dialect();
}

DriverConnection& Connection::driverConnection() {
    // A session the server or the network ended while the connection was idle opens anew
    // before the statement is sent; the statement itself was never run, so nothing repeats.
    if (m_driver && m_driver->sessionLost())
        dropLostSession();
    open();
    // A session hook may have closed the connection without failing.
    if (!m_driver)
        throw DatabaseError(QStringLiteral("The connection was closed while it was opened"));
    return *m_driver;
}

std::any Connection::anyNativeHandle() {
    const CallerTurn turn(m_turns, &m_statementControl);
    return driverConnection().nativeHandle();
}

} // namespace korva
