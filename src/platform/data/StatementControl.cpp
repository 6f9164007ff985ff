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

StatementControl::Stop StatementControl::check() {
    if (m_watcher && Clock::now() - m_lastWatched >= checkInterval)
        return checkNow();
    if (m_cancelRequested.load(std::memory_order_relaxed))
        return Stop::Cancelled;
    if (m_timeout.count() > 0 && Clock::now() - m_started >= m_timeout)
        return Stop::TimedOut;
    return Stop::None;
}

StatementControl::Stop StatementControl::checkNow() {
    m_lastWatched = Clock::now();
    if (m_watcher && m_watcher->statementRunning())
        cancel();
    if (m_cancelRequested.load(std::memory_order_relaxed))
        return Stop::Cancelled;
    if (m_timeout.count() > 0 && m_lastWatched - m_started >= m_timeout)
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
