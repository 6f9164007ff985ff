// Progress and busy handlers that keep SQLite statements cancellable and within their limit.
#include "platform/data/sqlite/SqliteWatch.h"

#include <chrono>

#include <sqlite3.h>

namespace korva::sqlite {

namespace {

/// Virtual machine steps between two checks: a few microseconds of work.
constexpr int progressSteps = 1000;
/// The longest a statement waits for a lock when no time limit is set.
constexpr std::chrono::seconds defaultLockWait{5};
/// One sleep while waiting for a lock.
constexpr int lockSleepMs = 20;

} // namespace

void SqliteWatch::install(sqlite3* db) {
    sqlite3_progress_handler(db, progressSteps, &SqliteWatch::onProgress, this);
    sqlite3_busy_handler(db, &SqliteWatch::onBusy, this);
}

StatementControl::Stop SqliteWatch::takeStop() {
    const StatementControl::Stop stop = m_stop;
    m_stop = StatementControl::Stop::None;
    return stop;
}

bool SqliteWatch::lockOutlastedTimeout(sqlite3* db) const {
    return (sqlite3_extended_errcode(db) & 0xFF) == SQLITE_BUSY && m_control.timeout().count() > 0;
}

int SqliteWatch::onProgress(void* context) {
    auto& watch = *static_cast<SqliteWatch*>(context);
    watch.m_stop = watch.m_control.check();
    // Non-zero interrupts the statement: sqlite3_step then returns SQLITE_INTERRUPT.
    return watch.m_stop == StatementControl::Stop::None ? 0 : 1;
}

int SqliteWatch::onBusy(void* context, int /*attempts*/) {
    auto& watch = *static_cast<SqliteWatch*>(context);
    const StatementControl::Stop stop = watch.m_control.check();
    if (stop == StatementControl::Stop::Cancelled) {
        watch.m_stop = stop;
        return 0;
    }
    const std::chrono::seconds limit =
        watch.m_control.timeout().count() > 0 ? watch.m_control.timeout() : defaultLockWait;
    // Zero gives up: the statement then fails with SQLITE_BUSY.
    if (stop == StatementControl::Stop::TimedOut || watch.m_control.elapsed() >= limit)
        return 0;
    sqlite3_sleep(lockSleepMs);
    return 1;
}

} // namespace korva::sqlite
