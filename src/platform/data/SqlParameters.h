// Named parameters in SQL text: finding them and rewriting them for a driver.
#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace korva {

/// One ":NAME" marker: where it stands in the text (colon included) and the name after it.
struct SqlParameterMark {
    qsizetype position = 0;
    qsizetype length = 0;
    QString name;

    bool operator==(const SqlParameterMark&) const = default;
};

/// Finds every ":NAME" marker, in text order. A name is one or more letters, digits, '_', '$'
/// or '#' (":1" is a name). Nothing inside '...' literals, "..." identifiers, -- and /* */
/// comments counts, nor "::" casts or a colon with no name after it (":=").
std::vector<SqlParameterMark> scanSqlParameters(QStringView sql);

/// The parameter names of the text, one per name compared without letter case, in order of
/// first occurrence and spelled as first written.
QStringList sqlParameterNames(QStringView sql);

/// How a driver writes positional parameters.
struct PlaceholderStyle {
    QString prefix;        ///< "?" for SQLite and ODBC, "$" for PostgreSQL
    bool numbered = false; ///< "?1", "$1": one bind per name; "?" alone: one bind per marker
};

/// The text with every marker replaced by the driver's placeholder.
struct RewrittenSql {
    QString text;
    /// For each bind position in order, the index of the name in sqlParameterNames().
    std::vector<int> bindOrder;
};

RewrittenSql rewriteSqlParameters(QStringView sql, const PlaceholderStyle& style);

} // namespace korva
