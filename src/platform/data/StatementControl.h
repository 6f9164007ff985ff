// What a running statement checks while it waits: a request to cancel it, its time limit, and
// whoever watches it run (a progress window, a progress line).
#pragma once

#include "platform/core/Errors.h"

#include <QString>

#include <atomic>
#include <chrono>

namespace korva {

/// Told about a running statement on the thread that runs it, about every 50 ms, from the
/// moment it is sent until its rows are read. It may process the thread's events (a progress
/// window's "Cancelar" button), but must not run statements on the same connection.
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

    /// The watcher of every statement from now on; null for none. Not owned.
    void setWatcher(StatementWatcher* watcher) { m_watcher = watcher; }
    StatementWatcher* watcher() const { return m_watcher; }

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
    /// once per check interval; a watcher that asks to cancel counts as a cancel request.
    Stop check();
    /// Like check(), but the watcher is told at once: for a driver that has just waited.
    Stop checkNow();
    /// For the caller's thread while a worker reads its statement's rows: lets the watcher
    /// know, at most once per check interval, and says whether a cancel is requested (a watcher
    /// that asks to cancel counts). The worker keeps the time limit.
    bool watch();
    /// Time the running statement has run.
    std::chrono::milliseconds elapsed() const;

    /// Throws StatementCancelled, or the DatabaseError that says the time limit was reached.
    [[noreturn]] void raise(Stop stop, const QString& statement) const;
    /// The DatabaseError for a statement stopped by the time limit; `detail` is the driver's
    /// own words, if any.
    DatabaseError timeoutError(const QString& statement, const QString& detail = {}) const;
    /// The DatabaseError for a statement that waited the whole time limit for a lock.
    DatabaseError lockTimeoutError(const QString& statement) const;

    /// For its lifetime, the control serves a worker that reads a statement's rows ahead of
    /// their consumer; make it within the worker's turn on the connection. Its checks then tell
    /// no watcher, which belongs to the consumer's thread (the consumer tells it while it
    /// waits), and `stop` counts as a cancel request.
    class ReadAhead {
    public:
        ReadAhead(StatementControl& control, const std::atomic<bool>& stop)
            : m_control(control) {
            control.m_readAheadStop = &stop;
        }
        ~ReadAhead() { m_control.m_readAheadStop = nullptr; }
        ReadAhead(const ReadAhead&) = delete;
        ReadAhead& operator=(const ReadAhead&) = delete;

    private:
        StatementControl& m_control;
    };

private:
    using Clock = std::chrono::steady_clock;

    /// Why the running statement must stop now, without telling the watcher.
    Stop stopNow(Clock::time_point now) const;

    StatementWatcher* m_watcher = nullptr;
    std::chrono::seconds m_timeout{0};
    std::atomic<bool> m_cancelRequested{false};
    Clock::time_point m_started;
    Clock::time_point m_lastWatched;
    /// Set while a worker reads ahead (see ReadAhead).
    const std::atomic<bool>* m_readAheadStop = nullptr;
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
