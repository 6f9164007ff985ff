// Waiting for libpq results on the caller's thread, with cancel requests on the side.
#include "platform/data/postgresql/PostgresResultWait.h"

#include <chrono>
#include <memory>
#include <string_view>

#include <libpq-fe.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korva::postgresql {

namespace {

struct CancelFreer {
    void operator()(PGcancel* cancel) const { PQfreeCancel(cancel); }
};

/// How long a statement asked to stop may take to end before its session is given up.
constexpr std::chrono::milliseconds cancelAnswerTime{500};

/// One cancel request, sent by a short-lived child process: libpq's cancel request waits until
/// the server closes it, which a frozen server never does, and a process, unlike a thread, can
/// be ended while it waits. Neither thread nor process outlives the request.
class CancelRequest {
public:
    CancelRequest() = default;
    CancelRequest(const CancelRequest&) = delete;
    CancelRequest& operator=(const CancelRequest&) = delete;
    ~CancelRequest() { end(); }

    bool sent() const { return m_sent; }
    /// Whether the request is still on its way; reaps the child once it is done.
    bool inFlight() {
        // A host that reaps every child itself leaves nothing to wait for.
        if (m_child > 0 && ::waitpid(m_child, nullptr, WNOHANG) != 0)
            m_child = -1;
        return m_child > 0;
    }
    /// Since when the request is on its way.
    std::chrono::steady_clock::time_point sentAt() const { return m_sentAt; }

    void send(pg_conn* connection) {
        m_sent = true;
        m_sentAt = std::chrono::steady_clock::now();
        const std::unique_ptr<PGcancel, CancelFreer> cancel(PQgetCancel(connection));
        if (!cancel)
            return;
        const pid_t child = ::fork();
        if (child == 0) {
            // The child of a process with threads may make async-signal-safe calls only:
            // PQcancel is one. Whether the server acts on it shows in the statement's result.
            char error[256];
            ::_exit(PQcancel(cancel.get(), error, int(sizeof error)) ? 0 : 1);
        }
        m_child = child;
    }

    /// Ends a request still waiting for the server.
    void end() {
        if (m_child <= 0)
            return;
        ::kill(m_child, SIGKILL);
        ::waitpid(m_child, nullptr, 0);
        m_child = -1;
    }

private:
    bool m_sent = false;
    pid_t m_child = -1;
    std::chrono::steady_clock::time_point m_sentAt;
};

/// Waits up to one check interval for data on the socket; false when the connection broke.
bool readAvailable(pg_conn* connection) {
    pollfd socket{PQsocket(connection), POLLIN, 0};
    ::poll(&socket, 1, int(StatementControl::checkInterval.count()));
    return PQconsumeInput(connection) != 0;
}

/// How well a result stands for the statement it ends: a failure over the rows' end over a
/// command's result (the settings a pipeline sends around its statement), over a row.
int weight(const pg_result* result) {
    switch (PQresultStatus(result)) {
    case PGRES_SINGLE_TUPLE:
    case PGRES_PIPELINE_SYNC:
        return 0;
    case PGRES_TUPLES_OK:
        return 2;
    case PGRES_FATAL_ERROR:
    case PGRES_NONFATAL_ERROR:
    case PGRES_BAD_RESPONSE:
    case PGRES_PIPELINE_ABORTED:
        return 3;
    default:
        return 1;
    }
}

} // namespace

WaitedResult waitForResult(pg_conn* connection, StatementControl& control, ResultWait wait) {
    WaitedResult waited;
    CancelRequest cancel;
    bool broken = false;
    bool betweenStatements = false;
    for (;;) {
        // Abandoning asks at once; a row already received is dropped without waiting.
        if (wait == ResultWait::Abandon && !cancel.sent()) {
            waited.stop = StatementControl::Stop::Cancelled;
            cancel.send(connection);
        }
        while (!broken && (PQisBusy(connection) || cancel.inFlight())) {
            broken = !readAvailable(connection);
            const StatementControl::Stop stop =
                wait == ResultWait::Abandon ? StatementControl::Stop::None : control.check();
            if (stop != StatementControl::Stop::None && !cancel.sent()) {
                waited.stop = stop;
                cancel.send(connection);
            }
            if (cancel.sent() && !waited.abandoned &&
                std::chrono::steady_clock::now() - cancel.sentAt() >= cancelAnswerTime) {
                cancel.end();
                // The server does not answer (it is frozen, or the network is gone): the
                // session is given up, so that the caller returns now and the next use opens a
                // new one. The read that follows finds the end of the stream.
                if (!broken && PQisBusy(connection)) {
                    ::shutdown(PQsocket(connection), SHUT_RDWR);
                    waited.abandoned = true;
                }
            }
        }
        // Not busy, or broken: libpq returns what it has (the error of a broken connection)
        // without waiting.
        PGresult* result = PQgetResult(connection);
        if (!result) {
            // The statement's end; in a pipeline, the end of one of its statements, whose next
            // one comes row by row (a pipeline carries a streamed statement). Two in a row: the
            // pipeline has nothing more to give (the connection broke).
            if (PQpipelineStatus(connection) == PQ_PIPELINE_OFF || betweenStatements)
                break;
            betweenStatements = true;
            PQsetSingleRowMode(connection);
            continue;
        }
        betweenStatements = false;
        if (PQresultStatus(result) == PGRES_PIPELINE_SYNC) {
            PQclear(result);
            PQexitPipelineMode(connection);
            break;
        }
        const bool row = PQresultStatus(result) == PGRES_SINGLE_TUPLE;
        if (row && wait == ResultWait::NextRow && waited.stop == StatementControl::Stop::None) {
            waited.result.reset(result);
            return waited;
        }
        // A statement stopped keeps its final result (the server's error), not a row.
        if (!waited.result || weight(result) > weight(waited.result.get()))
            waited.result.reset(result);
        else
            PQclear(result);
    }
    return waited;
}

ConnectOutcome waitForConnection(pg_conn* connection, StatementControl& control,
                                 std::chrono::seconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // A connection just started waits to write first.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    for (;;) {
        if (status == PGRES_POLLING_OK || status == PGRES_POLLING_FAILED)
            return ConnectOutcome::Done;
        // The socket may change from one attempt to the next (another address of the host).
        pollfd socket{PQsocket(connection),
                      short(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (::poll(&socket, 1, int(StatementControl::checkInterval.count())) != 0)
            status = PQconnectPoll(connection);
        // The statement time limit is the server's business; a connection has its own.
        if (control.check() == StatementControl::Stop::Cancelled)
            return ConnectOutcome::Cancelled;
        if (status != PGRES_POLLING_OK && std::chrono::steady_clock::now() >= deadline)
            return ConnectOutcome::TimedOut;
    }
}

bool idleSessionLost(pg_conn* connection) {
    if (PQstatus(connection) == CONNECTION_BAD)
        return true;
    // An idle session has nothing to read: what waits on its socket is the server's last word
    // before it closes the session (which libpq hands to the notice receiver), or the end of
    // the stream.
    pollfd socket{PQsocket(connection), POLLIN | POLLRDHUP, 0};
    if (::poll(&socket, 1, 0) <= 0)
        return false;
    if (socket.revents & (POLLRDHUP | POLLHUP | POLLERR))
        return true;
    if (PQconsumeInput(connection) == 0)
        return true;
    // Parsing what was read hands a message the server sent unasked to the notice receiver.
    PQisBusy(connection);
    return PQstatus(connection) == CONNECTION_BAD;
}

bool isSessionEnding(const pg_result* notice) {
    const char* severity = PQresultErrorField(notice, PG_DIAG_SEVERITY_NONLOCALIZED);
    return severity && std::string_view(severity) == "FATAL";
}

} // namespace korva::postgresql
