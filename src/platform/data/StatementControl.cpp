// Cancel requests, time limits and watchers of running statements.
#include "platform/data/StatementControl.h"

namespace korva {

void StatementControl::begin() {
    m_cancelRequested.store(false, std::memory_order_relaxed);
    m_started = Clock::now();
    m_lastWatched = m_started;
}

void StatementControl::restartClock() {
    m_started = Clock::now();
    m_lastWatched = m_started;
}

void StatementControl::setWatcher(StatementWatcher* watcher) {
    m_watcherThread.store(std::this_thread::get_id(), std::memory_order_relaxed);
    m_watcher.store(watcher, std::memory_order_release);
}

StatementWatcher* StatementControl::watcherHere() const {
    // A watcher pumps its own thread's events: told from a worker thread reading rows ahead, it
    // would run that thread's windows from the wrong one.
    if (m_watcherThread.load(std::memory_order_relaxed) != std::this_thread::get_id())
        return nullptr;
    return m_watcher.load(std::memory_order_acquire);
}

StatementControl::Stop StatementControl::check() {
    if (watcherHere() && Clock::now() - m_lastWatched >= checkInterval)
        return checkNow();
    return stopNow(Clock::now());
}

StatementControl::Stop StatementControl::checkNow() {
    if (StatementWatcher* watcher = watcherHere()) {
        m_lastWatched = Clock::now();
        if (watcher->statementRunning())
            cancel();
    }
    return stopNow(Clock::now());
}

StatementControl::Stop StatementControl::stopNow(Clock::time_point now) const {
    if (m_cancelRequested.load(std::memory_order_relaxed))
        return Stop::Cancelled;
    if (m_timeout.count() > 0 && now - m_started >= m_timeout)
        return Stop::TimedOut;
    return Stop::None;
}

std::chrono::milliseconds StatementControl::elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_started);
}

void StatementControl::raise(Stop stop, const QString& statement) const {
    if (stop == Stop::TimedOut)
        throw timeoutError(statement);
    throw StatementCancelled();
}

DatabaseError StatementControl::timeoutError(const QString& statement,
                                             const QString& detail) const {
    QString message = QStringLiteral("The statement ran longer than the statement timeout of %1 "
                                     "seconds and was stopped")
                          .arg(m_timeout.count());
    if (!detail.isEmpty())
        message += QStringLiteral(" (%1)").arg(detail);
    return DatabaseError(message, QStringLiteral("57014"), statement);
}

DatabaseError StatementControl::lockTimeoutError(const QString& statement) const {
    return DatabaseError(
        QStringLiteral("The database stayed locked by another connection for the statement "
                       "timeout of %1 seconds; the statement was not run")
            .arg(m_timeout.count()),
        QStringLiteral("55P03"), statement);
}

} // namespace korva
