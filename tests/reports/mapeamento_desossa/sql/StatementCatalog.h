// The module's statement files and the result columns each gives, for the tests that check
// them across dialects.
#pragma once

#include "platform/data/Dialect.h"

#include <QString>
#include <QStringList>

#include <ostream>
#include <string>
#include <vector>

namespace korva::test {

/// One statement file and the result columns every dialect gives (none for a command).
struct Statement {
    QString group; ///< resource prefix below /sql: "reports", "session" or "query"
    QString name;
    QStringList columns;
    int criteriaBranches = 0; ///< union branches that each carry both criteria blocks
};

inline void PrintTo(const Statement& statement, std::ostream* out) {
    *out << statement.name.toStdString();
}

/// Oracle first: the other dialects are compared with it.
inline const std::vector<Dialect> kDialects = {Dialect::Oracle, Dialect::PostgreSQL,
                                               Dialect::SQLite};

/// Every statement file of the module.
const std::vector<Statement>& statements();
/// The text of the statement's file in `dialect`.
QString statementText(const Statement& statement, Dialect dialect);
/// The dialect's folder name ("oracle"), for messages and test names.
std::string folderName(Dialect dialect);

} // namespace korva::test
