// Waiting for a statement's result without blocking the thread's events.
#pragma once

#include "platform/data/StatementControl.h"
#include "platform/data/postgresql/PostgresHandles.h"

namespace korva::postgresql {

/// The result of a sent statement and why it was stopped, if it was.
struct WaitedResult {
    ResultHandle result; ///< null when the connection broke before any result
    StatementControl::Stop stop = StatementControl::Stop::None;
};

/// Waits for the result of the statement just sent on `connection`, reading the socket as data
/// arrives and checking `control` in between. When the statement must stop, the server is
/// asked to cancel it from a short-lived thread (libpq's cancel request waits for the server),
/// which ends before this returns; the waiting goes on until the server answers.
WaitedResult waitForResult(pg_conn* connection, StatementControl& control);

/// Whether an idle session is gone: broken already, or its socket says the server closed it
/// or the network failed (found by the TCP keepalives). Reads what the server sent meanwhile,
/// so that a FATAL message reaches the notice receiver (see isSessionEnding).
bool idleSessionLost(pg_conn* connection);

/// Whether a notice that libpq received outside a statement is the server ending the session
/// (severity FATAL: a restart, an administrator's terminate).
bool isSessionEnding(const pg_result* notice);

} // namespace korva::postgresql
