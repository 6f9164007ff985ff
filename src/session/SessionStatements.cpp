// The statements that prepare a database session.
#include "SessionStatements.h"

#include "query/StatementFile.h"

// Resources of a static library register only when something refers to them.
static void registerSessionStatements() {
    Q_INIT_RESOURCE(session_sql);
}

namespace korva {

QString sessionStatement(Dialect dialect, const QString& name) {
    static const bool registered = (registerSessionStatements(), true);
    Q_UNUSED(registered);
    return statementText(QStringLiteral("session"), dialect, name);
}

} // namespace korva
