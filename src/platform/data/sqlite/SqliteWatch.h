// How a SQLite connection keeps its statements cancellable and within their time limit.
#pragma once

#include "platform/data/StatementControl.h"

struct sqlite3;

namespace korva::sqlite {

/// Installed on one database handle: a progress handler that stops a statement that must stop
/// (cancel, time limit) and lets the watcher know while it runs, and a busy handler that waits
/// for a lock in short sleeps, checking the same, up to the time limit (5 s without one).
class SqliteWatch {
public:
    /// `control` must outlive the handle's statements.
    explicit SqliteWatch(StatementControl& control)
        : m_control(control) {}

    /// Installs both handlers on `db`; this object must outlive it.
    void install(sqlite3* db);

    StatementControl& control() const { return m_control; }
    /// Why the handlers stopped the last statement, once: the next call says None.
    StatementControl::Stop takeStop();
    /// Whether the last failure on `db` is a lock that outlasted the time limit.
    bool lockOutlastedTimeout(sqlite3* db) const;

private:
    static int onProgress(void* watch);
    static int onBusy(void* watch, int attempts);

    StatementControl& m_control;
    StatementControl::Stop m_stop = StatementControl::Stop::None;
};

} // namespace korva::sqlite
