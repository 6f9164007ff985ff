// The Oracle statement files, checked as far as a machine without an Oracle server can: their
// lexical shape, nothing Oracle rejects, the designed result columns, and the same shape after
// the criteria blocks are switched.
#include "OracleSqlCheck.h"
#include "StatementCatalog.h"
#include "platform/data/SqlParameters.h"
#include "query/CriteriaBlocks.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace korva::test {
namespace {

// Proves the checker first and then puts it to use: small faulty texts show that oracleSqlProblems
// reports each kind of problem, and sound ones show that it stays silent. The statement files then
// pass through it as stored and, for those with criteria blocks, again after switching. Both
// parameterized suites draw on statements(), so an entry added to the catalog is tested with no
// change here. Everything works on text, and no test opens a connection.
TEST(OracleSqlCheckTest, FindsWhatOracleRejectsOrADriverMisreads) {
    const struct {
        const char* sql;
        const char* problem;
    } rows[] = {
        {"SELECT 'abc FROM DUAL", "unterminated string literal"},
        {"SELECT \"Data FROM DUAL", "unterminated quoted name"},
        {"SELECT 1 /* note FROM DUAL", "unterminated comment"},
        {"SELECT (1 FROM DUAL", "1 parenthesis left open"},
        {"SELECT 1) FROM DUAL", "a ')' closes no parenthesis"},
        {"SELECT 1 FROM DUAL -- user's note\n", "comment holds '''"},
        {"SELECT 1 FROM DUAL -- see :X\n", "comment holds ':'"},
        {"SELECT 1 FROM DUAL /* why? */", "comment holds '?'"},
        {"SELECT 1 FROM DUAL WHERE 1 = ?", "bare '?'"},
        {"SELECT :X::numeric FROM DUAL", "'::' cast"},
        {"SELECT 1 FROM DUAL LIMIT 1", "LIMIT is not Oracle SQL"},
        {"SELECT 1 FROM T WHERE A ilike 'x'", "ILIKE is not Oracle SQL"},
        {"SELECT 1 FROM T WHERE A = true", "TRUE is not Oracle SQL"},
        {"SELECT 1 FROM KORVA_PEC.DIA AS D", "AS before a table alias"},
        {"SELECT 1 FROM (SELECT 1 X FROM DUAL) AS T", "AS before a table alias"},
        {"SELECT CONCAT(A, B, C) FROM T", "CONCAT with 3 arguments"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.sql);
        // Joined and searched by substring, so a row passes when its fragment is among the
        // problems found, even if the text raises others too.
        const QString problems = oracleSqlProblems(QString::fromUtf8(row.sql)).join(u" | "_s);
        EXPECT_TRUE(problems.contains(QString::fromUtf8(row.problem))) << problems.toStdString();
    }
    // Near misses that must raise nothing: AS inside a CAST, the comma of NUMBER(10,2), a CONCAT
    // with two arguments, a doubled quote, a subquery alias without AS, and a PL/SQL block with
    // its parameter.
    const char* clean[] = {
        "SELECT CAST(A AS NUMBER(10,2)) X, CONCAT(A, B) Y, 'it''s' Z FROM T, (SELECT 1 N FROM "
        "DUAL) W WHERE T.A = :A -- plain words: no markers\n ORDER BY 1",
        "BEGIN KORVA.PKG_KORVA.SET_EMPRESA(:empresa); END;",
    };
    for (const char* sql : clean)
        EXPECT_EQ(oracleSqlProblems(QString::fromUtf8(sql)).join(u" | "_s).toStdString(), "");
}

class OracleStatementFile : public ::testing::TestWithParam<Statement> {};

TEST_P(OracleStatementFile, HasNothingOracleRejectsAndTheDesignedColumns) {
    const QString sql = statementText(GetParam(), Dialect::Oracle);
    EXPECT_EQ(oracleSqlProblems(sql).join(u" | "_s).toStdString(), "");
    // Compared as joined text, so the order of the columns counts as well as their names. A
    // command has an empty list, and the function must then find no column.
    EXPECT_EQ(oracleResultColumns(sql).join(u", "_s).toStdString(),
              GetParam().columns.join(u", "_s).toStdString());
}

/// The statements whose criteria blocks the report switches.
std::vector<Statement> statementsWithCriteria() {
    std::vector<Statement> found;
    for (const Statement& statement : statements())
        if (statement.criteriaBranches > 0)
            found.push_back(statement);
    return found;
}

class OracleStatementWithCriteria : public ::testing::TestWithParam<Statement> {};

TEST_P(OracleStatementWithCriteria, KeepsItsShapeWithEveryCriteriaBlockSwitch) {
    // As the query holds it: lines joined by CR LF.
    const QString sql = statementText(GetParam(), Dialect::Oracle).replace(u"\n"_s, u"\r\n"_s);
    // The order matters below: the second entry is the block that holds DATA_INICIAL.
    const QStringList blocks = {u"CRITERIO-00"_s, u"CRITERIO-01"_s};
    for (const QString& on : blocks) {
        SCOPED_TRACE(on.toStdString());
        const QString off = blocks[blocks.indexOf(on) == 0 ? 1 : 0];
        // Both blocks go off before one goes on, so the result does not depend on which of them
        // the file leaves enabled.
        const QString switched =
            switchCriteriaBlocks(switchCriteriaBlocks(sql, blocks, false), {on}, true);
        // A block switched off is a comment in which "**" stands for each colon. A parameter colon
        // left as it was would be reported here as a comment holding ':'.
        EXPECT_EQ(oracleSqlProblems(switched).join(u" | "_s).toStdString(), "");
        // Switching may change what surrounds a block but must keep its markers, or a later switch
        // could not find it. With three branches, each name occurs at least six times, at the
        // start and end of each block.
        EXPECT_EQ(switched.count(on), sql.count(on));
        EXPECT_EQ(switched.count(off), sql.count(off));
        const QStringList names = sqlParameterNames(switched);
        // With CRITERIO-00 on, DATA_INICIAL sits in a comment and must not count as a parameter;
        // with CRITERIO-01 on, it must.
        EXPECT_EQ(names.contains(u"DATA_INICIAL"_s, Qt::CaseInsensitive), on == blocks[1]);
        EXPECT_EQ(oracleResultColumns(switched), oracleResultColumns(sql));
    }
}

// GoogleTest accepts only letters, digits and underscores in these names, and no duplicates within
// a suite, so statement names must keep to that.
const auto statementName = [](const auto& testInfo) { return testInfo.param.name.toStdString(); };
INSTANTIATE_TEST_SUITE_P(AllStatements, OracleStatementFile, ::testing::ValuesIn(statements()),
                         statementName);
INSTANTIATE_TEST_SUITE_P(Switched, OracleStatementWithCriteria,
                         ::testing::ValuesIn(statementsWithCriteria()), statementName);

} // namespace
} // namespace korva::test
