// Turns on a connection between its caller and the workers that read rows ahead.
#include "platform/data/ConnectionTurns.h"

#include "platform/data/StatementControl.h"

namespace korva {

void ConnectionTurns::beginCaller(const std::function<void()>& whileWaiting) {
    std::unique_lock lock(m_mutex);
    // A nested turn is the caller's own: no worker reads meanwhile.
    if (m_callerTurns == 0 && m_workerTurn) {
        ++m_callerWaits;
        try {
            while (!m_changed.wait_for(lock, StatementControl::checkInterval,
                                       [this] { return !m_workerTurn; })) {
                if (whileWaiting) {
                    lock.unlock();
                    whileWaiting();
                    lock.lock();
                }
            }
        } catch (...) {
            if (!lock.owns_lock())
                lock.lock();
            --m_callerWaits;
            m_changed.notify_all();
            throw;
        }
        --m_callerWaits;
    }
    ++m_callerTurns;
}

void ConnectionTurns::endCaller() {
    {
        const std::lock_guard lock(m_mutex);
        --m_callerTurns;
    }
    m_changed.notify_all();
}

bool ConnectionTurns::callerHasTurn() const {
    const std::lock_guard lock(m_mutex);
    return m_callerTurns > 0;
}

bool ConnectionTurns::beginWorker(const std::atomic<bool>& stop) {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] {
        return stop.load(std::memory_order_relaxed) ||
               (m_callerTurns == 0 && m_callerWaits == 0 && !m_workerTurn);
    });
    if (stop.load(std::memory_order_relaxed))
        return false;
    m_workerTurn = true;
    return true;
}

void ConnectionTurns::endWorker() {
    {
        const std::lock_guard lock(m_mutex);
        m_workerTurn = false;
    }
    m_changed.notify_all();
}

void ConnectionTurns::wake() {
    // Under the lock, so that a worker between its look at the stop and its wait is not missed.
    { const std::lock_guard lock(m_mutex); }
    m_changed.notify_all();
}

CallerTurn::CallerTurn(ConnectionTurns& turns, StatementControl* control)
    : m_turns(turns) {
    std::function<void()> whileWaiting;
    if (control)
        whileWaiting = [this, control] { m_cancelled = control->watch() || m_cancelled; };
    turns.beginCaller(whileWaiting);
}

} // namespace korva
