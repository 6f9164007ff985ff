// What prepares each new database session of a connection.
#pragma once

namespace korva {

class Connection;

/// Connection::open calls sessionOpened once per new session, right after the driver has
/// opened it and before any statement of the caller runs. The hook may run statements on the
/// connection and reach the driver's own handle with Connection::nativeHandle (to register
/// SQL functions on SQLite, say). What it throws fails the open: the connection is closed
/// again and the error propagates, as a DatabaseError.
class SessionHook {
public:
    virtual ~SessionHook() = default;
    virtual void sessionOpened(Connection& connection) = 0;
};

} // namespace korva
