// The database server's clock.
#include "ServerNow.h"

#include "QueryStatements.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

namespace korva {

// Runs the dialect's ServerNow statement on the caller's connection and returns the Data column of
// its row, so the time comes from the server and not from this machine's clock.
DateTime ServerNow(Connection& connection) {
    Query query(connection);
    query.setText(queryStatement(connection.dialect(), QStringLiteral("ServerNow")));
    query.open();
    return query.fieldByName(QStringLiteral("Data")).asDateTime();
}

} // namespace korva
