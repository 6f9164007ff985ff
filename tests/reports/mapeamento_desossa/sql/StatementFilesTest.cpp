// The statement files of every dialect agree on criteria blocks, parameters and tags, and
// run on a freshly seeded plant database with the Oracle result columns, giving the same rows
// on every engine.
#include "SeededPlant.h"
#include "StatementCatalog.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/SqlParameters.h"
#include "query/SwitchCriteriaBlocks.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;
using korva::test::bindValues;
using korva::test::folderName;
using korva::test::kDialects;
using korva::test::PlantDatabase;
using korva::test::plantDatabases;
using korva::test::seedConfig;
using korva::test::Statement;
using korva::test::statements;
using korva::test::statementText;
using korva::test::unavailable;

namespace {

/// The parameter names, upper case, sorted and blank-separated; a "{NAME}" splice marker (the
/// Oracle role password) counts as the parameter NAME that the other dialects bind.
std::string parameterNames(const QString& text) {
    QStringList names;
    for (const QString& name : korva::sqlParameterNames(text))
        names.append(name.toUpper());
    static const QRegularExpression splice(u"\\{([A-Z_]+)\\}"_s);
    for (const auto& match : splice.globalMatch(text))
        names.append(match.captured(1));
    names.sort();
    names.removeDuplicates();
    return names.join(u' ').toStdString();
}

/// The criteria blocks in text order, one line each: the name and the parameters inside.
std::string criteriaBlocks(const QString& text) {
    static const QRegularExpression block(u"/\\*([A-Z0-9-]+)\\(I\\)\\*/(.*?)/\\*\\1\\(F\\)\\*/"_s);
    std::string blocks;
    for (const auto& match : block.globalMatch(text)) {
        const QString body = match.captured(2);
        // A disabled block is one comment: its own SQL must neither end it nor hold the
        // "**" that stands for a disguised colon.
        EXPECT_FALSE(body.contains(u"*/"_s) || body.contains(u"**"_s)) << body.toStdString();
        blocks += match.captured(1).toStdString() + ": " + parameterNames(body) + "\n";
    }
    return blocks;
}

/// How many markers of each kind the text holds: criteria-block markers and program tags.
std::map<std::string, qsizetype> markerCounts(const QString& text) {
    static const QRegularExpression marker(u"/\\*(?:[A-Z0-9-]+\\([IFR]\\)\\*/|PRG#\\d+\\*/)"_s);
    std::map<std::string, qsizetype> counts;
    for (const auto& match : marker.globalMatch(text))
        ++counts[match.captured(0).toStdString()];
    return counts;
}

class StatementFiles : public testing::TestWithParam<Statement> {};

TEST_P(StatementFiles, CarryTheSameMarkersInEveryDialect) {
    const QString oracle = statementText(GetParam(), korva::Dialect::Oracle);
    std::string designedBlocks;
    for (int branch = 0; branch < GetParam().criteriaBranches; ++branch)
        designedBlocks += "CRITERIO-00: DATA_ABATE\nCRITERIO-01: DATA_FINAL DATA_INICIAL\n";
    EXPECT_EQ(criteriaBlocks(oracle), designedBlocks);

    const auto expected = markerCounts(oracle);
    for (auto dialect = kDialects.begin() + 1; dialect != kDialects.end(); ++dialect) {
        const QString text = statementText(GetParam(), *dialect);
        EXPECT_EQ(markerCounts(text), expected) << folderName(*dialect);
        EXPECT_EQ(criteriaBlocks(text), designedBlocks) << folderName(*dialect);
    }
}

TEST_P(StatementFiles, NameTheSameParametersInEveryDialect) {
    const std::string expected = parameterNames(statementText(GetParam(), korva::Dialect::Oracle));
    for (auto dialect = kDialects.begin() + 1; dialect != kDialects.end(); ++dialect)
        EXPECT_EQ(parameterNames(statementText(GetParam(), *dialect)), expected)
            << folderName(*dialect);
}

INSTANTIATE_TEST_SUITE_P(AllStatements, StatementFiles, testing::ValuesIn(statements()),
                         [](const auto& testInfo) { return testInfo.param.name.toStdString(); });

class StatementsOnPlantDatabase
    : public testing::TestWithParam<std::tuple<PlantDatabase, Statement>> {};

TEST_P(StatementsOnPlantDatabase, RunWithTheDesignedColumns) {
    const auto& [database, statement] = GetParam();
    const auto seeded = database.open(seedConfig());
    if (!seeded)
        GTEST_SKIP() << unavailable(database);
    korva::Query query(seeded->connection);
    query.setText(statementText(statement, database.dialect));
    bindValues(query, 1);
    if (statement.columns.isEmpty()) {
        query.execSql();
        return;
    }
    query.open();
    QStringList names;
    for (int i = 0; i < query.fieldCount(); ++i)
        names.append(query.field(i).name());
    EXPECT_EQ(names.join(u", "_s).toStdString(), statement.columns.join(u", "_s).toStdString());
}

INSTANTIATE_TEST_SUITE_P(AllStatements, StatementsOnPlantDatabase,
                         testing::Combine(testing::ValuesIn(plantDatabases()),
                                          testing::ValuesIn(statements())),
                         [](const auto& testInfo) {
                             return std::get<0>(testInfo.param).name + '_' +
                                    std::get<1>(testInfo.param).name.toStdString();
                         });

/// Three entry lots of a company of their own, weighed by piece, on a line of their own: lot
/// 900001 holds two weighings of the same order and weight, its quartering records agree on
/// side A; lot 900002 holds one weighing, its records name both sides; lot 900003 holds one
/// weighing, its records name side A and no side.
const QStringList kEntryLotRows = {
    u"INSERT INTO KORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, SIF, CIDADE, UF)"
    " VALUES (90, 'TESTE', '9090', 'CIDADE', 'MT')"_s,
    u"INSERT INTO KORVA_MAT.ENDERECO_ALMOXARIFADO (ID_ENDERECO_ALMOXARIFADO, CODIGO_EMPRESA,"
    " ID_CAMARA, DESCRICAO) VALUES (900001, 90, NULL, 'DOCA')"_s,
    u"INSERT INTO KORVA_PCP.LINHA_PRODUCAO (ID_LINHA_PRODUCAO, CODIGO_EMPRESA, DESCRICAO, ATIVA,"
    " TIPO_PROCESSO) VALUES (900001, 90, 'DESOSSA TESTE', 1, 'M')"_s,
    u"INSERT INTO KORVA_PCP.FAMILIA (ID_FAMILIA, CODIGO_FAMILIA, CODIGO_EMPRESA, DESCRICAO,"
    " REFERENCIA_RASTREABILIDADE) VALUES (900001, 900001, 90, 'TRASEIRO TESTE', 1)"_s,
    u"INSERT INTO KORVA_PCP.TABELA_PCP (ID_TABELA_PCP, ID_LINHA_PRODUCAO, ID_FAMILIA, DESCRICAO,"
    " DATA_PRODUCAO) VALUES (900001, 900001, 900001, 'TABELA TESTE', '2024-03-15 00:00:00')"_s,
    u"INSERT INTO KORVA_PCP.ORDEM_PRODUCAO (ID_ORDEM_PRODUCAO, ID_TABELA_PCP, DATA, TURNO)"
    " VALUES (900001, 900001, '2024-03-15 00:00:00', 1)"_s,
    u"INSERT INTO KORVA_PCP.LOTE_ENTRADA (ID_LOTE_ENTRADA, CODIGO_EMPRESA, DATA_ENTRADA,"
    " DATA_ABATE, ID_ENDERECO_ALMOXARIFADO) VALUES"
    " (900001, 90, '2024-03-15 00:00:00', '2024-03-14 00:00:00', 900001),"
    " (900002, 90, '2024-03-15 00:00:00', '2024-03-14 00:00:00', 900001),"
    " (900003, 90, '2024-03-15 00:00:00', '2024-03-14 00:00:00', 900001)"_s,
    u"INSERT INTO KORVA_PCP.QUARTEIO (ID_QUARTEIO, ID_LOTE_ENTRADA, BANDA, FORMA_PESAGEM) VALUES"
    " (900001, 900001, 1, 'P'), (900002, 900001, 1, 'P'),"
    " (900003, 900002, 1, 'P'), (900004, 900002, 2, 'P'),"
    " (900005, 900003, 1, 'P'), (900006, 900003, NULL, 'P')"_s,
    u"INSERT INTO KORVA_PEC.PESAGEM_DESOSSA (ID_PESAGEM_DESOSSA, ID_ORDEM_PRODUCAO,"
    " ID_LOTE_ENTRADA, PESO, DATA_MOVIMENTO) VALUES"
    " (900001, 900001, 900001, 25, '2024-03-15 08:00:00'),"
    " (900002, 900001, 900001, 25, '2024-03-15 08:05:00'),"
    " (900003, 900001, 900002, 33, '2024-03-15 08:10:00'),"
    " (900004, 900001, 900003, 41, '2024-03-15 08:15:00')"_s,
};

class ReportQueryOnPlantDatabase : public testing::TestWithParam<PlantDatabase> {};

TEST_P(ReportQueryOnPlantDatabase, GivesEveryWeighingOfAnEntryLotOnce) {
    const auto seeded = GetParam().open(seedConfig());
    if (!seeded)
        GTEST_SKIP() << unavailable(GetParam());
    for (const QString& row : kEntryLotRows) {
        korva::Query insert(seeded->connection);
        insert.setText(row);
        insert.execSql();
    }
    korva::Query report(seeded->connection);
    report.setText(statementText(statements().front(), GetParam().dialect));
    bindValues(report, 900001);
    report.open();
    QStringList rows;
    for (report.first(); !report.eof(); report.next()) {
        const korva::Field& side = report.fieldByName(u"BANDA"_s);
        rows.append(u"%1 %2 %3"_s.arg(report.fieldByName(u"ID_LOTE_ENTRADA"_s).asInteger())
                        .arg(report.fieldByName(u"PESO"_s).asFloat())
                        .arg(side.isNull() ? u"-"_s : side.asString()));
    }
    rows.sort();
    EXPECT_EQ(rows.join(u", "_s).toStdString(),
              "900001 25 A, 900001 25 A, 900002 33 -, 900003 41 -");
}

/// What a statement gives for line 5 (which has entry lots weighed by piece on the seeded
/// slaughter date) with one criteria block on: each row as the named columns, in the order
/// the database gives them, or sorted when the statement leaves rows equal on its sort keys
/// in no set order.
struct Comparison {
    const char* name;
    QString statement;
    QString block;
    std::vector<const char*> columns;
    bool sorted;
};

QStringList rowsOf(korva::Connection& connection, korva::Dialect dialect, const Comparison& c) {
    korva::Query query(connection);
    query.setText(statementText({u"reports"_s, c.statement, {}}, dialect));
    korva::SwitchCriteriaBlocks(query, {u"CRITERIO-00"_s, u"CRITERIO-01"_s}, false);
    korva::SwitchCriteriaBlocks(query, {c.block}, true);
    bindValues(query, 5);
    query.open();
    QStringList rows;
    for (query.first(); !query.eof(); query.next()) {
        QStringList columns;
        for (const char* name : c.columns) {
            const korva::Field& field = query.fieldByName(QString::fromLatin1(name));
            columns.append(field.isNull() ? u"-"_s : field.asString());
        }
        rows.append(columns.join(u'|'));
    }
    if (c.sorted)
        rows.sort();
    return rows;
}

// The SQLite texts are written differently from the others for SQLite's planner; they must
// still give what the others give.
TEST(StatementsOnEveryEngine, GiveTheSameSeededRows) {
    const std::vector<const char*> reportColumns = {
        "OP",           "OP_DESCRICAO",    "SIF",  "DATA_ABATE", "SEQUENCIA_ABATE",
        "BANDA",        "ID_LOTE_ENTRADA", "PESO", "CAMARA",     "LINHA_PRODUCAO",
        "TOTAL_ABATIDO"};
    const std::vector<const char*> legendColumns = {"DESCRICAO_DESTINO",
                                                    "RESULTADO_CLASSIFICACAO",
                                                    "QUANTIDADE_CLASSIFICACAO",
                                                    "PESO_CLASSIFICACAO",
                                                    "QUANTIDADE_TRASEIRO",
                                                    "PESO_TRASEIRO",
                                                    "QUANTIDADE_DIANTEIRO",
                                                    "PESO_DIANTEIRO",
                                                    "QUANTIDADE_PA",
                                                    "PESO_PA"};
    const Comparison comparisons[] = {
        {"report, slaughter date", u"Q_Relatorio"_s, u"CRITERIO-00"_s, reportColumns, false},
        {"report, deboning period", u"Q_Relatorio"_s, u"CRITERIO-01"_s, reportColumns, false},
        {"legend, slaughter date", u"Q_Legenda"_s, u"CRITERIO-00"_s, legendColumns, true},
        {"legend, deboning period", u"Q_Legenda"_s, u"CRITERIO-01"_s, legendColumns, true},
    };
    std::vector<std::vector<QStringList>> results;
    for (const PlantDatabase& database : plantDatabases()) {
        const auto seeded = database.open(seedConfig(5000));
        if (!seeded)
            GTEST_SKIP() << unavailable(database);
        std::vector<QStringList>& rows = results.emplace_back();
        for (const Comparison& c : comparisons)
            rows.push_back(rowsOf(seeded->connection, database.dialect, c));
    }
    for (size_t i = 0; i < std::size(comparisons); ++i) {
        SCOPED_TRACE(comparisons[i].name);
        const QStringList& sqlite = results.front()[i];
        ASSERT_FALSE(sqlite.isEmpty());
        for (const auto& other : results) {
            for (qsizetype row = 0; row < sqlite.size(); ++row)
                ASSERT_EQ(other[i].value(row).toStdString(), sqlite.at(row).toStdString())
                    << "row " << row;
            EXPECT_EQ(other[i].size(), sqlite.size());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllDatabases, ReportQueryOnPlantDatabase,
                         testing::ValuesIn(plantDatabases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

} // namespace
