// Waiting for a connection and for a statement's result without blocking the thread's events.
#pragma once

#include "platform/data/StatementControl.h"
#include "platform/data/postgresql/PostgresHandles.h"

#include <chrono>

namespace korva::postgresql {

/// The result of a sent statement and why it was stopped, if it was.
struct WaitedResult {
    ResultHandle result; ///< null when the connection broke before any result
    StatementControl::Stop stop = StatementControl::Stop::None;
    /// The server did not end the statement soon after it was asked to: the session was given
    /// up (the connection now reads as broken) and the statement stops all the same.
    bool abandoned = false;
};

/// What a wait for results waits for.
enum class ResultWait {
    Statement, ///< every result of the statement; the one that stands for it is kept
    NextRow,   ///< in single-row mode: the next row, or the statement's end or failure
    Abandon,   ///< the statement is asked to stop at once, and its results are dropped
};

/// Waits for the result of the statement sent on `connection`, reading the socket as data
/// arrives and checking `control` (cancel requests, the time limit by the control's clock, the
/// watcher) in between, except when abandoning. A statement sent in a pipeline, between the
/// settings that lift the server's time limit for it, ends with the pipeline's sync, which
/// leaves pipeline mode; its rows come one at a time, and the settings' own results are
/// dropped unless one failed. When the statement must stop, the server is asked to cancel it
/// from a short-lived child process (libpq's cancel request waits for the server), which ends
/// before this returns, and the rows that still arrive are dropped for the statement's final
/// result. A server that has not ended the statement half a second later loses the session
/// instead, so that a frozen server never holds the caller.
WaitedResult waitForResult(pg_conn* connection, StatementControl& control,
                           ResultWait wait = ResultWait::Statement);

enum class ConnectOutcome { Done, Cancelled, TimedOut };

/// Drives a connection begun by PQconnectStartParams until it is made or has failed (PQstatus
/// tells which: Done), waiting on its socket a check interval at a time and checking `control`
/// in between, so that the thread's events go on and a cancel request ends the attempt. Gives
/// up after `limit`.
ConnectOutcome waitForConnection(pg_conn* connection, StatementControl& control,
                                 std::chrono::seconds limit);

/// Whether an idle session is gone: broken already, or its socket says the server closed it
/// or the network failed (found by the TCP keepalives). Reads what the server sent meanwhile,
/// so that a FATAL message reaches the notice receiver (see isSessionEnding).
bool idleSessionLost(pg_conn* connection);

/// Whether a notice that libpq received outside a statement is the server ending the session
/// (severity FATAL: a restart, an administrator's terminate).
bool isSessionEnding(const pg_result* notice);

} // namespace korva::postgresql
