// Keeps the thread's windows answering while a report's query runs.
#pragma once

#include "platform/data/StatementControl.h"

namespace korva {

class Connection;

/// While alive, the thread's events are handled every 50 ms while a statement of a connection
/// runs, so that a window with its own "Cancelar" (the print job's) answers while the report
/// queries. Stopping the statement is that window's business (Connection::cancel).
class StatementEventPump final : public StatementWatcher {
public:
    explicit StatementEventPump(Connection& connection);
    bool statementRunning() override;

private:
    ScopedStatementWatcher m_watching;
};

} // namespace korva
