// The condition line of a lookup search.
#include "SearchCondition.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

// The first three become a wildcard pattern; None means that the comparison is itself the SQL
// operator.
enum class Pattern { Contains, StartsWith, EndsWith, None };

Pattern patternOf(const QString& comparison) {
    if (comparison == u"Contendo"_s)
        return Pattern::Contains;
    if (comparison == u"Iniciado"_s)
        return Pattern::StartsWith;
    if (comparison == u"Finalizado"_s)
        return Pattern::EndsWith;
    // Predicado writes an operator straight into the statement text, where it cannot be bound as a
    // parameter, so a word outside the list has to stop here.
    if (!searchComparisons().contains(comparison))
        throw std::invalid_argument(
            (u"Comparação desconhecida: "_s + comparison).toUtf8().toStdString());
    return Pattern::None;
}

/// A LIKE pattern as a GLOB pattern: % and _ become * and ?, and GLOB's own wildcards in the
/// text are put in brackets so they match themselves.
QString likeToGlob(const QString& like) {
    QString glob;
    glob.reserve(like.size());
    for (const QChar c : like) {
        switch (c.unicode()) {
        case u'%':
            glob += u'*';
            break;
        case u'_':
            glob += u'?';
            break;
        case u'*':
        // Example: "%A_B*%" becomes "*A?B[*]*". A closing bracket needs no such treatment, since
        // it has no special meaning outside a set.
        case u'?':
        case u'[':
            glob += u'[' + QString(c) + u']';
            break;
        default:
            glob += c;
        }
    }
    return glob;
}

} // namespace

const QStringList& searchComparisons() {
    // Callers choose a comparison by its position here, counted from 1: the default 3 of
    // TF_PesquisaGlobal7::Open is "Contendo". Reordering the list changes what those numbers
    // select.
    static const QStringList comparisons{u"Iniciado"_s, u"Finalizado"_s, u"Contendo"_s,
                                         u"="_s,        u"<"_s,          u"<="_s,
                                         u">"_s,        u">="_s,         u"<>"_s};
    return comparisons;
}

QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

QString searchValueParam() {
    return u"VALOR_PESQUISA"_s;
}

// The types that leave the switch by break count as Text, the kind for which searchCondition puts
// no cast around the value.
ColumnKind columnKind(DataType type) {
    switch (type) {
    case DataType::Int64:
    case DataType::Double:
    case DataType::BCD:
    case DataType::FmtBCD:
    case DataType::SByte:
    case DataType::Int16:
    case DataType::Int32:
        return ColumnKind::Number;
    case DataType::DriverDateTime:
    case DataType::DateTimeStamp:
        return ColumnKind::Date;
    case DataType::Unknown:
    case DataType::String:
    case DataType::Bytes:
        break;
    }
    return ColumnKind::Text;
}

Predicate Predicado(const QString& operador, const QString& valor, const PredicateSyntax& syntax) {
    // Trimming comes before the percent signs are added, so " ABC " with "Contendo" binds "%ABC%".
    // Blank text binds "%%", or "%" for the other two patterns, which matches every value that is
    // not null.
    const QString value = valor.trimmed();
    QString pattern;
    switch (patternOf(operador)) {
    case Pattern::None:
        return {operador + u' ' + syntax.value + u' ', value};
    case Pattern::Contains:
        pattern = u'%' + value + u'%';
        break;
    case Pattern::StartsWith:
        pattern = value + u'%';
        break;
    case Pattern::EndsWith:
        pattern = u'%' + value;
        break;
    }
    // Patterns use the bare parameter and ignore syntax.value, because LIKE and GLOB compare text
    // and a numeric or timestamp cast would not fit.
    const QString param = u':' + searchValueParam();
    if (syntax.glob)
        return {u"GLOB "_s + param + u' ', likeToGlob(pattern)};
    // The empty ESCAPE switches PostgreSQL's default escape off, so a typed backslash is matched
    // as an ordinary character.
    return {u"LIKE "_s + param + (syntax.noEscape ? u" ESCAPE '' "_s : u" "_s), pattern};
}

SearchCondition searchCondition(Dialect dialect, const QString& column, ColumnKind kind,
                                LetterCase letterCase, const QString& comparison,
                                const QString& text) {
    const bool like = patternOf(comparison) != Pattern::None;
    const bool exact = letterCase == LetterCase::Exact;
    const bool postgres = dialect == Dialect::PostgreSQL;
    QString expression = quoteIdentifier(column);
    // With "Idêntico" and an operator such as =, the column keeps its own type here and the value
    // is cast further down instead.
    if (postgres && (like || !exact))
        expression = u"CAST("_s + expression + u" AS text)"_s;
    QString value = text;
    switch (letterCase) {
    case LetterCase::Upper:
        // Column and text are converted alike, since a value left in mixed case could not equal an
        // upper-cased column. On PostgreSQL this also makes < and > compare as text, where "10"
        // comes before "9".
        expression = u"Upper("_s + expression + u')';
        value = value.toUpper();
        break;
    case LetterCase::Lower:
        expression = u"Lower("_s + expression + u')';
        value = value.toLower();
        break;
    case LetterCase::Exact:
        break;
    }
    PredicateSyntax syntax;
    // Upper and Lower already level the case on both sides, so LIKE will do for them on SQLite as
    // well.
    syntax.glob = like && exact && dialect == Dialect::SQLite;
    syntax.noEscape = postgres;
    // A numeric column ID with "=" gives "ID" = CAST(:VALOR_PESQUISA AS numeric). PostgreSQL
    // raises an error for text that cannot be converted.
    if (postgres && exact && kind != ColumnKind::Text)
        syntax.value = u"CAST("_s + syntax.value +
                       (kind == ColumnKind::Number ? u" AS numeric)"_s : u" AS timestamp)"_s);
    const Predicate predicate = Predicado(comparison, value, syntax);
    return {u"WHERE "_s + expression + u' ' + predicate.text, predicate.value};
}

} // namespace korva
