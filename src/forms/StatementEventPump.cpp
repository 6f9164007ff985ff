// Keeps the thread's windows answering while a report's query runs.
#include "forms/StatementEventPump.h"

#include "platform/data/Connection.h"

#include <QCoreApplication>

namespace korva {

StatementEventPump::StatementEventPump(Connection& connection)
    : m_watching(connection.statementControl(), *this) {}

bool StatementEventPump::statementRunning() {
    QCoreApplication::processEvents();
    return false;
}

} // namespace korva
