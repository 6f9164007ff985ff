// Waiting for libpq results on the caller's thread, with cancel requests on the side.
#include "platform/data/postgresql/PostgresResultWait.h"

#include <atomic>
#include <memory>
#include <string_view>
#include <thread>

#include <libpq-fe.h>
#include <poll.h>

namespace korva::postgresql {

namespace {

struct CancelFreer {
    void operator()(PGcancel* cancel) const { PQfreeCancel(cancel); }
};

/// One cancel request, sent on its own thread so that the caller's thread keeps running.
class CancelRequest {
public:
    CancelRequest() = default;
    CancelRequest(const CancelRequest&) = delete;
    CancelRequest& operator=(const CancelRequest&) = delete;
    ~CancelRequest() {
        if (m_thread.joinable())
            m_thread.join();
    }

    bool sent() const { return m_thread.joinable(); }
    bool inFlight() const { return sent() && !m_done.load(); }

    void send(pg_conn* connection) {
        m_cancel.reset(PQgetCancel(connection));
        if (!m_cancel)
            return;
        m_thread = std::thread([this] {
            char error[256];
            // Whether the server acts on it shows in the statement's result.
            PQcancel(m_cancel.get(), error, int(sizeof error));
            m_done.store(true);
        });
    }

private:
    std::unique_ptr<PGcancel, CancelFreer> m_cancel;
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

/// Waits up to one check interval for data on the socket; false when the connection broke.
bool readAvailable(pg_conn* connection) {
    pollfd socket{PQsocket(connection), POLLIN, 0};
    ::poll(&socket, 1, int(StatementControl::checkInterval.count()));
    return PQconsumeInput(connection) != 0;
}

} // namespace

WaitedResult waitForResult(pg_conn* connection, StatementControl& control) {
    WaitedResult waited;
    CancelRequest cancel;
    bool broken = false;
    for (;;) {
        while (!broken && (PQisBusy(connection) || cancel.inFlight())) {
            broken = !readAvailable(connection);
            const StatementControl::Stop stop = control.check();
            if (stop != StatementControl::Stop::None && !cancel.sent()) {
                waited.stop = stop;
                cancel.send(connection);
            }
        }
        // Not busy, or broken: libpq returns what it has (the error of a broken connection)
        // without waiting.
        PGresult* result = PQgetResult(connection);
        if (!result)
            break;
        if (!waited.result)
            waited.result.reset(result);
        else
            PQclear(result);
    }
    return waited;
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
