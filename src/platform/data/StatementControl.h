// What a running statement checks while it waits: a request to cancel it, its time limit, and
// whoever watches it run (a progress window, a progress line).
#pragma once

#include "platform/core/Errors.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

namespace korva {

/// Told about a running statement, about every 50 ms, from the moment it is sent until its rows
/// are read, on the thread that made it the watcher only: rows read on another thread are read
/// without it. It may process the thread's events (a progress window's "Cancelar" button), but
/// must not run statements on the same connection.
class StatementWatcher {
public:
    virtual ~StatementWatcher() = default;
    /// Returns true to cancel the running statement.
    virtual bool statementRunning() = 0;
};

/// A statement stopped on request ends the work that ran it without a message.
class StatementCancelled : public SilentAbort {
public:
    const char* what() const noexcept override { return "the statement was cancelled"; }
};

/// The state one connection shares with its driver for the statement that runs on it.
class StatementControl {
public:
    /// How often a waiting driver checks for a cancel, the time limit and the watcher.
    static constexpr std::chrono::milliseconds checkInterval{50};

    enum class Stop { None, Cancelled, TimedOut };

    /// The watcher of every statement from now on, told on the calling thread only; null for
    /// none. Not owned.
    void setWatcher(StatementWatcher* watcher);
    StatementWatcher* watcher() const { return m_watcher.load(std::memory_order_relaxed); }

    /// The longest a statement may run (and wait for a lock); zero for no limit.
    void setTimeout(std::chrono::seconds timeout) { m_timeout = timeout; }
    std::chrono::seconds timeout() const { return m_timeout; }

    /// Asks the running statement to stop. Safe from any thread and from a signal handler.
    void cancel() noexcept { m_cancelRequested.store(true, std::memory_order_relaxed); }

    /// A statement starts: an earlier cancel request is forgotten and its clock starts.
    void begin();
    /// A statement whose rows are read a block at a time goes on after a pause: its clock
    /// starts again, and a cancel request made meanwhile stands.
    void restartClock();
    /// Why the running statement must stop now, if it must. Lets the watcher know, at most
    /// once per check interval, when called on the watcher's thread; a watcher that asks to
    /// cancel counts as a cancel request. Safe on any thread that runs the statement.
    Stop check();
    /// Like check(), but the watcher is told at once: for a driver that has just waited.
    Stop checkNow();
    /// Time the running statement has run.
    std::chrono::milliseconds elapsed() const;

    /// Throws StatementCancelled, or the DatabaseError that says the time limit was reached.
    [[noreturn]] void raise(Stop stop, const QString& statement) const;
    /// The DatabaseError for a statement stopped by the time limit; `detail` is the driver's
    /// own words, if any.
    DatabaseError timeoutError(const QString& statement, const QString& detail = {}) const;
    /// The DatabaseError for a statement that waited the whole time limit for a lock.
    DatabaseError lockTimeoutError(const QString& statement) const;

private:
    using Clock = std::chrono::steady_clock;

    /// The watcher, when it is to be told on this thread.
    StatementWatcher* watcherHere() const;
    /// Why the statement must stop, the watcher aside.
    Stop stopNow(Clock::time_point now) const;

    // A block of rows may be read on a worker thread while the watcher's thread changes the
    // watcher: both are read together only on the watcher's thread.
    std::atomic<StatementWatcher*> m_watcher{nullptr};
    std::atomic<std::thread::id> m_watcherThread;
    std::chrono::seconds m_timeout{0};
    std::atomic<bool> m_cancelRequested{false};
    Clock::time_point m_started;
    Clock::time_point m_lastWatched;
};

/// Makes a watcher the one of a statement control for its own lifetime, then gives the place
/// back to the watcher before it.
class ScopedStatementWatcher {
public:
    ScopedStatementWatcher(StatementControl& control, StatementWatcher& watcher)
        : m_control(control)
        , m_previous(control.watcher()) {
        control.setWatcher(&watcher);
    }
    ~ScopedStatementWatcher() { m_control.setWatcher(m_previous); }
    ScopedStatementWatcher(const ScopedStatementWatcher&) = delete;
    ScopedStatementWatcher& operator=(const ScopedStatementWatcher&) = delete;

private:
    StatementControl& m_control;
    StatementWatcher* m_previous;
};

} // namespace korva
