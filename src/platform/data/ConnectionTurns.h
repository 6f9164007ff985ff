// Turns on one database connection between the thread that runs its statements and the
// workers that read streamed rows ahead for it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace korva {

class StatementControl;

/// The client libraries let one thread at a time use a connection. Its statements run on the
/// caller's thread, the one that owns the connection; a worker that reads a streamed
/// statement's rows ahead takes a turn for each block. The caller goes first: while it waits,
/// no worker starts a block. The caller's turns nest, so that a statement run inside another
/// (a session set-up, a watcher's events) does not wait for itself.
class ConnectionTurns {
public:
    /// Takes the caller's turn once no worker reads, calling `whileWaiting` (when given) every
    /// check interval meanwhile.
    void beginCaller(const std::function<void()>& whileWaiting);
    void endCaller();
    /// Whether the caller has its turn now; for the caller's thread.
    bool callerHasTurn() const;

    /// Takes a worker's turn once no one else has the connection and the caller does not wait
    /// for it; false, with no turn, once `stop` is set and wake() called.
    bool beginWorker(const std::atomic<bool>& stop);
    void endWorker();
    /// Makes the workers that wait for a turn look at their stop again.
    void wake();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_callerTurns = 0; ///< the caller's turns, nested
    int m_callerWaits = 0; ///< the caller's waits for a turn, nested too
    bool m_workerTurn = false;
};

/// The caller's turn for its lifetime. While it waits for a worker's block, the watcher of
/// `control`, when given, is told as while a statement runs, and a cancel requested meanwhile
/// is remembered.
class CallerTurn {
public:
    CallerTurn(ConnectionTurns& turns, StatementControl* control);
    ~CallerTurn() { m_turns.endCaller(); }
    CallerTurn(const CallerTurn&) = delete;
    CallerTurn& operator=(const CallerTurn&) = delete;

    /// Whether a cancel was requested while it waited.
    bool cancelledWhileWaiting() const { return m_cancelled; }

private:
    ConnectionTurns& m_turns;
    bool m_cancelled = false;
};

/// A worker's turn for its lifetime, when it got one.
class WorkerTurn {
public:
    WorkerTurn(ConnectionTurns& turns, const std::atomic<bool>& stop)
        : m_turns(turns)
        , m_taken(turns.beginWorker(stop)) {}
    ~WorkerTurn() {
        if (m_taken)
            m_turns.endWorker();
    }
    WorkerTurn(const WorkerTurn&) = delete;
    WorkerTurn& operator=(const WorkerTurn&) = delete;

    /// False when the worker was stopped before its turn came.
    bool taken() const { return m_taken; }

private:
    ConnectionTurns& m_turns;
    bool m_taken;
};

} // namespace korva
