// The statements of the query helper routines.
#include "QueryStatements.h"

#include "StatementFile.h"

// Resources of a static library register only when something refers to them.
static void registerQueryStatements() {
    Q_INIT_RESOURCE(query_sql);
}

namespace korva {

QString queryStatement(Dialect dialect, const QString& name) {
    static const bool registered = (registerQueryStatements(), true);
    Q_UNUSED(registered);
    return statementText(QStringLiteral("query"), dialect, name);
}

} // namespace korva
