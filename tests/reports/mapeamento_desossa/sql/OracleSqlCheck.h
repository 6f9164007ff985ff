// What can be checked of Oracle SQL without an Oracle server: the text's lexical shape, the
// constructs Oracle rejects, and the result columns a SELECT names.
#pragma once

#include <QString>
#include <QStringList>

namespace korva::test {

/// Each problem of the text, in a sentence: unterminated literals, quoted names or comments;
/// unbalanced parentheses; comments holding characters a driver may read as SQL ("?", ":NAME",
/// quotes, braces); a bare "?"; and what Oracle rejects: "::" casts, LIMIT, ILIKE, TRUE and
/// FALSE literals, AS before a table alias, CONCAT with more than two arguments. Empty for a
/// text that passes.
QStringList oracleSqlProblems(const QString& sql);

/// The result column names of a query: those of its first SELECT whose list is not "*", each
/// the item's alias or, for a plain column, its name; unquoted names in upper case.
QStringList oracleResultColumns(const QString& sql);

} // namespace korva::test
