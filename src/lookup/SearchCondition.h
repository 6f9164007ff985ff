// The condition line of a lookup search: a quoted column, a comparison from a fixed list and
// the search text bound as a parameter.
#pragma once

#include "platform/data/Dialect.h"

#include <QString>
#include <QStringList>

namespace korva {

/// The case choice of the search row.
enum class LetterCase {
    Upper, ///< "Maiúsculas": upper-cased column and text
    Lower, ///< "Minúsculas": lower-cased column and text
    Exact, ///< "Idêntico": both as they are, compared case-sensitively
};

/// The comparisons offered, in list order: "Iniciado", "Finalizado", "Contendo", "=", "<",
/// "<=", ">", ">=", "<>".
const QStringList& searchComparisons();

/// `name` as a quoted identifier: in double quotes, each embedded double quote doubled.
QString quoteIdentifier(const QString& name);

/// The parameter that carries the search value in condition lines.
QString searchValueParam();

/// The comparison text and the value it binds.
struct Predicate {
    QString text;  ///< e.g. "LIKE :VALOR_PESQUISA ", always ending in a blank
    QString value; ///< e.g. "%ABC%"
};

/// The comparison of one search. The value is trimmed; "Contendo", "Iniciado" and
/// "Finalizado" add percent signs around it, and percent signs or underscores typed by the
/// user keep their LIKE meaning. `exactGlob` writes the pattern for SQLite's case-sensitive
/// GLOB instead (with SQLite's own wildcards, the user's LIKE wildcards translated).
/// Throws std::invalid_argument for a comparison that is not in searchComparisons().
Predicate Predicado(const QString& operador, const QString& valor, Dialect dialect,
                    bool exactGlob = false);

struct SearchCondition {
    QString line;  ///< "WHERE <column expression> <comparison text>"
    QString value; ///< bound to searchValueParam()
};

/// The condition line for `column` (a name the result itself gave) on `dialect`. The text is
/// case-converted as `letterCase` says before Predicado trims it. On SQLite "Idêntico" turns
/// LIKE into GLOB, since SQLite's LIKE ignores ASCII case; on PostgreSQL the column is read as
/// text wherever Upper, Lower or LIKE need text, as Oracle converts implicitly.
SearchCondition searchCondition(Dialect dialect, const QString& column, LetterCase letterCase,
                                const QString& comparison, const QString& text);

} // namespace korva
