// The condition line of a lookup search: a quoted column, a comparison from a fixed list and
// the search text bound as a parameter.
#pragma once

#include "platform/data/DataType.h"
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

/// What a result column holds, as far as a comparison with typed text cares.
enum class ColumnKind { Text, Number, Date }; ///< Date: dates and date-times

/// The kind of a field of type `type`.
ColumnKind columnKind(DataType type);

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

/// How a dialect writes a comparison.
struct PredicateSyntax {
    /// The search value as the comparisons =, <, ... write it (a cast around the parameter
    /// where the engine does not convert text by itself).
    QString value = u':' + searchValueParam();
    bool glob = false;     ///< LIKE as SQLite's case-sensitive GLOB, wildcards translated
    bool noEscape = false; ///< LIKE without an escape character (PostgreSQL's is a backslash)
};

/// The comparison of one search. The value is trimmed; "Contendo", "Iniciado" and
/// "Finalizado" add percent signs around it, and percent signs or underscores typed by the
/// user keep their LIKE meaning. Throws std::invalid_argument for a comparison that is not in
/// searchComparisons().
Predicate Predicado(const QString& operador, const QString& valor,
                    const PredicateSyntax& syntax = {});

struct SearchCondition {
    QString line;  ///< "WHERE <column expression> <comparison text>"
    QString value; ///< bound to searchValueParam()
};

/// The condition line for `column` (a name the result itself gave, holding `kind`) on
/// `dialect`. The text is case-converted as `letterCase` says before Predicado trims it. On
/// SQLite "Idêntico" turns LIKE into GLOB, since SQLite's LIKE ignores ASCII case. PostgreSQL
/// converts nothing implicitly, where Oracle does: there the column is read as text wherever
/// Upper, Lower or LIKE need text, and the text is cast to the column's kind for =, <, ...
SearchCondition searchCondition(Dialect dialect, const QString& column, ColumnKind kind,
                                LetterCase letterCase, const QString& comparison,
                                const QString& text);

} // namespace korva
