// Cancel requests, time limits and watchers of running statements.
#include "platform/data/StatementControl.h"

namespace korva {

void StatementControl::begin() {
    m_cancelRequested.store(false, std::memory_order_relaxed);
    m_started = Clock::now();
    // Counting from the start, the watcher is first told after a full check interval, so short
    // statements never reach it through check().
    m_lastWatched = m_started;
}

void StatementControl::restartClock() {
    // Moving the start gives the next block the whole time limit. The cancel flag is left alone,
    // unlike in begin().
    m_started = Clock::now();
    // The watcher's own clock is the consumer's, which may be telling it now.
    if (!m_readAheadStop)
        m_lastWatched = m_started;
}

StatementControl::Stop StatementControl::check() {
    const Clock::time_point now = Clock::now();
    // While a worker reads ahead, neither the watcher nor m_lastWatched is touched here, as both
    // are then used by the consumer's thread through watch().
    if (!m_readAheadStop && m_watcher && now - m_lastWatched >= checkInterval)
        return checkNow();
    return stopNow(now);
}

StatementControl::Stop StatementControl::checkNow() {
    if (!m_readAheadStop) {
        m_lastWatched = Clock::now();
        if (m_watcher && m_watcher->statementRunning())
            cancel();
    }
    // The clock is read again because the watcher may have taken a while, and that time counts
    // towards the limit. A cancel it asked for is seen at once.
    return stopNow(Clock::now());
}

bool StatementControl::watch() {
    if (m_watcher && Clock::now() - m_lastWatched >= checkInterval) {
        m_lastWatched = Clock::now();
        if (m_watcher->statementRunning())
            cancel();
    }
    // Read even when the watcher was not due, so a request from another thread is noticed between
    // intervals.
    return m_cancelRequested.load(std::memory_order_relaxed);
}

StatementControl::Stop StatementControl::stopNow(Clock::time_point now) const {
    // Cancellation is tested before the time limit, so a statement that is both cancelled and
    // overdue ends silently through raise().
    if (m_cancelRequested.load(std::memory_order_relaxed) ||
        (m_readAheadStop && m_readAheadStop->load(std::memory_order_relaxed)))
        return Stop::Cancelled;
    // A limit of zero turns this test off; with 30 seconds, the statement stops once 30 full
    // seconds have passed.
    if (m_timeout.count() > 0 && now - m_started >= m_timeout)
        return Stop::TimedOut;
    return Stop::None;
}

std::chrono::milliseconds StatementControl::elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - m_started);
}

void StatementControl::raise(Stop stop, const QString& statement) const {
    // Call this only with a real reason to stop: every value other than TimedOut throws
    // StatementCancelled, None included.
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
