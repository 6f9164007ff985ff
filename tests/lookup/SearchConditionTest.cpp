/*
 * Checks how a search typed by the user becomes one WHERE line and one bound value. The
 * table-driven test covers the whole path, where the SQL dialect, column kind and letter case
 * decide how column and parameter are written; the two Predicado tests cover the comparison alone.
 * Throughout, the typed text must appear only in the value, while the line carries the parameter
 * name.
 */
#include "lookup/SearchCondition.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

// One row of the table: the first fields are the arguments of searchCondition, and line and value
// are the expected result. The name becomes part of the test's name.
struct ConditionCase {
    const char* name;
    Dialect dialect;
    QString column;
    ColumnKind kind;
    LetterCase letterCase;
    QString comparison;
    QString text;
    QString line;
    QString value;
};

class SearchConditionTable : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(SearchConditionTable, LineAndBoundValue) {
    const ConditionCase& c = GetParam();
    const SearchCondition condition =
        searchCondition(c.dialect, c.column, c.kind, c.letterCase, c.comparison, c.text);
    EXPECT_EQ(condition.line, c.line);
    EXPECT_EQ(condition.value, c.value);
}

// The GLOB row shows the translation for an exact LIKE on SQLite. In a_b%c*d?[e] the LIKE
// wildcards _ and % turn into ? and *, the characters special to GLOB (*, ? and [) are put in
// brackets to stand for themselves, and Contendo adds * at both ends, giving *a?b*c[*]d[?][[]e]*.
// The PostgreSQL rows show casts on either side: the column is cast to text for LIKE and Upper,
// but for a native comparison the parameter is cast to the column's kind. GoogleTest needs the
// names to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lookup, SearchConditionTable,
    ::testing::Values(
        ConditionCase{"upper_contains", Dialect::Oracle, u"NOME"_s, ColumnKind::Text,
                      LetterCase::Upper, u"Contendo"_s, u"abc"_s,
                      u"WHERE Upper(\"NOME\") LIKE :VALOR_PESQUISA "_s, u"%ABC%"_s},
        ConditionCase{"lower_starts_trimmed", Dialect::SQLite, u"NOME"_s, ColumnKind::Text,
                      LetterCase::Lower, u"Iniciado"_s, u"  JOÃO "_s,
                      u"WHERE Lower(\"NOME\") LIKE :VALOR_PESQUISA "_s, u"joão%"_s},
        ConditionCase{"ends_keeps_like_wildcards", Dialect::Oracle, u"NOME"_s, ColumnKind::Text,
                      LetterCase::Exact, u"Finalizado"_s, u"5%_x"_s,
                      u"WHERE \"NOME\" LIKE :VALOR_PESQUISA "_s, u"%5%_x"_s},
        ConditionCase{"quote_travels_as_value", Dialect::SQLite, u"NOME"_s, ColumnKind::Text,
                      LetterCase::Upper, u"="_s, u"d'avila"_s,
                      u"WHERE Upper(\"NOME\") = :VALOR_PESQUISA "_s, u"D'AVILA"_s},
        ConditionCase{"hostile_column_stays_one_identifier", Dialect::Oracle,
                      u"A\"; DROP TABLE X; --"_s, ColumnKind::Text, LetterCase::Exact, u"<>"_s,
                      u"1"_s, u"WHERE \"A\"\"; DROP TABLE X; --\" <> :VALOR_PESQUISA "_s, u"1"_s},
        ConditionCase{"sqlite_exact_like_becomes_glob", Dialect::SQLite, u"NOME"_s,
                      ColumnKind::Text, LetterCase::Exact, u"Contendo"_s, u"a_b%c*d?[e]"_s,
                      u"WHERE \"NOME\" GLOB :VALOR_PESQUISA "_s, u"*a?b*c[*]d[?][[]e]*"_s},
        ConditionCase{"sqlite_exact_comparison_is_native", Dialect::SQLite, u"CODIGO"_s,
                      ColumnKind::Number, LetterCase::Exact, u">="_s, u"3"_s,
                      u"WHERE \"CODIGO\" >= :VALOR_PESQUISA "_s, u"3"_s},
        ConditionCase{"postgres_like_reads_text_without_escape", Dialect::PostgreSQL, u"CODIGO"_s,
                      ColumnKind::Number, LetterCase::Exact, u"Iniciado"_s, u"1\\"_s,
                      u"WHERE CAST(\"CODIGO\" AS text) LIKE :VALOR_PESQUISA ESCAPE '' "_s,
                      u"1\\%"_s},
        ConditionCase{"postgres_upper_reads_text", Dialect::PostgreSQL, u"CODIGO"_s,
                      ColumnKind::Number, LetterCase::Upper, u"<"_s, u"5"_s,
                      u"WHERE Upper(CAST(\"CODIGO\" AS text)) < :VALOR_PESQUISA "_s, u"5"_s},
        ConditionCase{"postgres_exact_number_casts_the_text", Dialect::PostgreSQL, u"CODIGO"_s,
                      ColumnKind::Number, LetterCase::Exact, u"="_s, u"5"_s,
                      u"WHERE \"CODIGO\" = CAST(:VALOR_PESQUISA AS numeric) "_s, u"5"_s},
        ConditionCase{"postgres_exact_date_casts_the_text", Dialect::PostgreSQL, u"DATA"_s,
                      ColumnKind::Date, LetterCase::Exact, u">="_s, u"2024-05-01"_s,
                      u"WHERE \"DATA\" >= CAST(:VALOR_PESQUISA AS timestamp) "_s, u"2024-05-01"_s},
        ConditionCase{"postgres_exact_text_is_native", Dialect::PostgreSQL, u"NOME"_s,
                      ColumnKind::Text, LetterCase::Exact, u"<>"_s, u"x"_s,
                      u"WHERE \"NOME\" <> :VALOR_PESQUISA "_s, u"x"_s},
        ConditionCase{"oracle_converts_by_itself", Dialect::Oracle, u"CODIGO"_s, ColumnKind::Number,
                      LetterCase::Exact, u"="_s, u"5"_s, u"WHERE \"CODIGO\" = :VALOR_PESQUISA "_s,
                      u"5"_s}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(Predicado, EveryComparisonOfTheListInOrder) {
    // Position matters here: the dialogs choose a comparison by its number in this list. The first
    // three share one SQL text and differ only in where the value gets its %, at the end, at the
    // start or on both sides.
    const QStringList expected{
        u"LIKE :VALOR_PESQUISA "_s, u"LIKE :VALOR_PESQUISA "_s, u"LIKE :VALOR_PESQUISA "_s,
        u"= :VALOR_PESQUISA "_s,    u"< :VALOR_PESQUISA "_s,    u"<= :VALOR_PESQUISA "_s,
        u"> :VALOR_PESQUISA "_s,    u">= :VALOR_PESQUISA "_s,   u"<> :VALOR_PESQUISA "_s};
    const QStringList values{u"x%"_s, u"%x"_s, u"%x%"_s, u"x"_s, u"x"_s,
                             u"x"_s,  u"x"_s,  u"x"_s,   u"x"_s};
    // A fatal check, because the loop below indexes searchComparisons by the expected size and
    // would run past a shorter list.
    ASSERT_EQ(searchComparisons().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        // The blanks around x must be gone from each value, also for the comparisons that add no
        // wildcard.
        const Predicate p = Predicado(searchComparisons()[i], u" x "_s);
        EXPECT_EQ(p.text, expected[i]) << searchComparisons()[i].toStdString();
        EXPECT_EQ(p.value, values[i]) << searchComparisons()[i].toStdString();
    }
}

// Only an exact entry of the list is accepted, since the comparison decides SQL text that cannot
// be bound as a value. An SQL operator such as LIKE, an empty text and the wrong letter case in
// contendo are refused alike.
TEST(Predicado, ComparisonOutsideTheListIsRefused) {
    for (const QString& comparison : {u"= 1 OR 1"_s, u"LIKE"_s, u""_s, u"contendo"_s})
        EXPECT_THROW(Predicado(comparison, u"x"_s), std::invalid_argument)
            << comparison.toStdString();
}

} // namespace
} // namespace korva
