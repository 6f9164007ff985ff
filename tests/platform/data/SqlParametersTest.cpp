#include "platform/data/SqlParameters.h"

#include "RowName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

struct NamesCase {
    const char* name;
    QString sql;
    QStringList expected;
};

class SqlParameterNamesTest : public ::testing::TestWithParam<NamesCase> {};

TEST_P(SqlParameterNamesTest, DerivesNamesFromText) {
    EXPECT_EQ(sqlParameterNames(GetParam().sql), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlParameterNamesTest,
    ::testing::Values(
        NamesCase{"plain", u"SELECT * FROM T WHERE A = :A AND B = :B_2"_s, {u"A"_s, u"B_2"_s}},
        NamesCase{"repeated names once in first order",
                  u"WHERE X = :B OR Y = :A OR Z = :B"_s,
                  {u"B"_s, u"A"_s}},
        NamesCase{"mixed case is one name spelled as first written",
                  u"BETWEEN :Data_Inicial AND :DATA_INICIAL + :data_inicial"_s,
                  {u"Data_Inicial"_s}},
        NamesCase{"accented letters match without case too",
                  u"WHERE D = :Descrição OR E = :DESCRIÇÃO"_s,
                  {u"Descrição"_s}},
        NamesCase{"comment hides parameter", u"-- AND X = :X\nWHERE Y = :Y"_s, {u"Y"_s}},
        NamesCase{"line comment ends at a lone CR", u"-- :X\rAND :Y"_s, {u"Y"_s}},
        NamesCase{
            "block comment hides parameter", u"SELECT /* :X\n :Z */ :Y FROM DUAL"_s, {u"Y"_s}},
        NamesCase{"**NAME inside a comment",
                  u"WHERE 1 = 1 /*CRITERIO-01(R) AND D BETWEEN **DATA_INICIAL AND "
                  "**DATA_FINAL CRITERIO-01(R)*/ AND L = :ID_LINHA"_s,
                  {u"ID_LINHA"_s}},
        NamesCase{"quoted colon", u"WHERE TO_CHAR(D, 'HH24:MI:SS') = :HORA"_s, {u"HORA"_s}},
        NamesCase{"doubled quote stays inside the literal", u"'it''s :NOT' || :YES"_s, {u"YES"_s}},
        NamesCase{"colon inside a quoted identifier", u"SELECT 1 \"Da:ta\", :X"_s, {u"X"_s}},
        NamesCase{"\"Data\"", u"SELECT SYSDATE \"Data\" FROM DUAL"_s, {}},
        NamesCase{"::", u"SELECT :V::numeric, X::text FROM T"_s, {u"V"_s}},
        NamesCase{"digits are a name", u"SELECT F FROM T WHERE K = :1"_s, {u"1"_s}},
        NamesCase{"assignment is no parameter", u"BEGIN X := :V; END;"_s, {u"V"_s}},
        NamesCase{"unterminated comment hides the rest", u":A /* :B"_s, {u"A"_s}}),
    test::RowName());

struct RewriteCase {
    const char* name;
    PlaceholderStyle style;
    QString expectedText;
    std::vector<int> expectedOrder;
};

class SqlParameterRewriteTest : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(SqlParameterRewriteTest, WritesTheDriverPlaceholders) {
    const QString sql = u"-- :C\nWHERE A = :A OR B = ':B' OR C = :b OR D = :a"_s;
    const RewrittenSql rewritten = rewriteSqlParameters(sql, GetParam().style);
    EXPECT_EQ(rewritten.text, GetParam().expectedText);
    EXPECT_EQ(rewritten.bindOrder, GetParam().expectedOrder);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, SqlParameterRewriteTest,
    ::testing::Values(RewriteCase{"numbered_question_mark",
                                  {u"?"_s, true},
                                  u"-- :C\nWHERE A = ?1 OR B = ':B' OR C = ?2 OR D = ?1"_s,
                                  {0, 1}},
                      RewriteCase{"numbered_dollar",
                                  {u"$"_s, true},
                                  u"-- :C\nWHERE A = $1 OR B = ':B' OR C = $2 OR D = $1"_s,
                                  {0, 1}},
                      RewriteCase{"positional_binds_each_occurrence",
                                  {u"?"_s, false},
                                  u"-- :C\nWHERE A = ? OR B = ':B' OR C = ? OR D = ?"_s,
                                  {0, 1, 0}}),
    test::RowName());

} // namespace
} // namespace korva
