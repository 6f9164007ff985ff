// The statement files of every dialect agree on criteria blocks, parameters and tags, and
// run on a freshly seeded plant database with the Oracle result columns.
#include "PostgresScratchDatabase.h"
#include "StatementCatalog.h"
#include "plantdb/postgresql/PostgresSeeder.h"
#include "plantdb/runtime/PlantSession.h"
#include "plantdb/runtime/SqliteCalls.h"
#include "plantdb/sqlite/SqliteSeeder.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"
#include "platform/data/SqlParameters.h"
#include "query/SwitchCriteriaBlocks.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace Qt::StringLiterals;
using korva::test::folderName;
using korva::test::kDialects;
using korva::test::Statement;
using korva::test::statements;
using korva::test::statementText;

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

const QString kRolePassword = u"ROLEPASSWORD42"_s;
/// The seeded weighings run up to this day: slaughter on the 14th, deboning on the 15th.
const QDate kEndDate(2024, 3, 15);

/// A connection to a freshly seeded plant database, and what holds the database: a folder
/// (SQLite) or a scratch database on the test server (PostgreSQL), dropped after the
/// connection closes.
struct SeededDatabase {
    QTemporaryDir folder;
    std::unique_ptr<korva::test::PostgresScratchDatabase> postgres;
    korva::Connection connection;
};

/// A plant database the statements run on: `name` names the engine and driver, `dialect` the
/// statements' folder; `open` seeds a new database and connects to it, or gives nothing when
/// the engine is not available here.
struct PlantDatabase {
    std::string name;
    korva::Dialect dialect;
    std::function<std::unique_ptr<SeededDatabase>(const korva::plantdb::GeneratorConfig&)> open;
    std::function<QString()> unavailableReason = [] { return QString(); };
};

void PrintTo(const PlantDatabase& database, std::ostream* out) {
    *out << database.name;
}

korva::plantdb::GeneratorConfig seedConfig(qint64 weighings = 300) {
    korva::plantdb::GeneratorConfig config;
    config.weighings = weighings;
    config.endDate = kEndDate;
    return config;
}

std::unique_ptr<SeededDatabase> openSqlitePlant(const korva::plantdb::GeneratorConfig& config) {
    auto seeded = std::make_unique<SeededDatabase>();
    const QString path = seeded->folder.filePath(u"plant.db"_s);
    korva::plantdb::seedSqliteDatabase(path, config, kRolePassword);
    seeded->connection.setDatabase(u"sqlite:"_s + path);
    seeded->connection.setUserName(u"KORVA_DEMO"_s);
    seeded->connection.setSessionHook(std::make_unique<korva::plantdb::PlantSessionHook>());
    return seeded;
}

/// The same rows on the test server, read as its superuser (no role needed), through libpq
/// or through the ODBC driver and psqlODBC.
std::unique_ptr<SeededDatabase> openPostgresPlant(const korva::plantdb::GeneratorConfig& config,
                                                  bool throughOdbc) {
    const auto superuser = korva::test::postgresSuperuserUri();
    if (!superuser)
        return nullptr;
    auto seeded = std::make_unique<SeededDatabase>();
    seeded->postgres = std::make_unique<korva::test::PostgresScratchDatabase>(*superuser);
    const QString uri = seeded->postgres->superuserUriOfDatabase();
    korva::plantdb::seedPostgresDatabase(uri, config, kRolePassword);
    seeded->connection.setDatabase(uri);
    if (throughOdbc)
        korva::test::connectThroughOdbc(seeded->connection, uri);
    return seeded;
}

/// Each database the statements are checked on; PostgreSQL on the server the test script
/// starts.
const std::vector<PlantDatabase>& plantDatabases() {
    static const std::vector<PlantDatabase> all = {
        {"sqlite", korva::Dialect::SQLite, openSqlitePlant},
        {"postgresql", korva::Dialect::PostgreSQL,
         [](const auto& config) { return openPostgresPlant(config, false); },
         korva::test::postgresUnavailableReason},
        {"odbc_postgresql", korva::Dialect::PostgreSQL,
         [](const auto& config) { return openPostgresPlant(config, true); },
         korva::test::postgresUnavailableReason}};
    return all;
}

/// Why a test on `database` is skipped.
std::string unavailable(const PlantDatabase& database) {
    return database.name + " is not available here: " + database.unavailableReason().toStdString();
}

korva::DateTime dateTime(int day, int hour = 0, int minute = 0, int second = 0) {
    return korva::encodeDateTime(2024, 3, day, hour, minute, second);
}

/// Sets every parameter of the query, by name, to a value of the type the module sends; the
/// report filters keep every line's rows of the seeded days.
void bindValues(korva::Query& query, double line) {
    for (qsizetype i = 0; i < query.params().count(); ++i) {
        korva::Param& param = query.params().at(i);
        const QString name = param.name().toUpper();
        if (name == u"ID_LINHA_PRODUCAO")
            param.setAsFloat(line);
        else if (name == u"REFERENCIA_RASTREABILIDADE")
            param.setAsInteger(0);
        else if (name == u"ID_DESTINO_ABATE")
            param.setAsFloat(0);
        else if (name == u"IMPRIME_CARCACA_SEQUESTRO")
            param.setAsFloat(1);
        else if (name == u"DATA_ABATE")
            param.setAsDate(dateTime(14));
        else if (name == u"DATA_INICIAL")
            param.setAsDateTime(dateTime(1));
        else if (name == u"DATA_FINAL")
            param.setAsDateTime(dateTime(15, 23, 59, 59));
        else if (name == u"CODIGO_EMPRESA" || name == u"EMPRESA")
            param.setAsFloat(1);
        else if (name == u"ROLE_PASSWORD")
            param.setAsString(kRolePassword);
        else
            ADD_FAILURE() << "no test value for parameter " << name.toStdString();
    }
}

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

/// The rows of the report for line 5 (which has entry lots weighed by piece on the seeded
/// slaughter date) in the order the database gives them, each as the columns that tell its
/// weighing apart.
QStringList reportRowsInOrder(korva::Connection& connection, korva::Dialect dialect) {
    korva::Query report(connection);
    report.setText(statementText(statements().front(), dialect));
    bindValues(report, 5);
    report.open();
    QStringList rows;
    for (report.first(); !report.eof(); report.next()) {
        QStringList columns;
        for (const char* name : {"OP", "DATA_ABATE", "SEQUENCIA_ABATE", "BANDA", "ID_LOTE_ENTRADA",
                                 "PESO", "CAMARA"}) {
            const korva::Field& field = report.fieldByName(QString::fromLatin1(name));
            columns.append(field.isNull() ? u"-"_s : field.asString());
        }
        rows.append(columns.join(u'|'));
    }
    return rows;
}

TEST(ReportQueryOnEveryEngine, PrintsTheSameSeededRowsInTheSameOrder) {
    std::vector<QStringList> orders;
    for (const PlantDatabase& database : plantDatabases()) {
        const auto seeded = database.open(seedConfig(5000));
        if (!seeded)
            GTEST_SKIP() << unavailable(database);
        orders.push_back(reportRowsInOrder(seeded->connection, database.dialect));
    }
    ASSERT_GT(orders.front().size(), 100);
    for (qsizetype row = 0; row < orders.front().size(); ++row)
        ASSERT_EQ(orders.back().value(row).toStdString(), orders.front().at(row).toStdString())
            << "row " << row;
    EXPECT_EQ(orders.back().size(), orders.front().size());
}

/// A small seeded plant whose planner statistics are those of a seeded plant of a million
/// weighings: SQLite plans its statements as it would at that size.
std::unique_ptr<SeededDatabase> openSqlitePlantPlannedAtScale() {
    auto seeded = std::make_unique<SeededDatabase>();
    const QString path = seeded->folder.filePath(u"plant.db"_s);
    korva::plantdb::seedSqliteDatabase(path, seedConfig(), kRolePassword);
    const auto db = korva::plantdb::openSqlite(path, korva::plantdb::OpenMode::ReadWrite);
    korva::plantdb::execSqlite(db.get(), uR"(
        DELETE FROM sqlite_stat1 WHERE tbl IN ('CARCACA_PESAGEM', 'DIA', 'LOTE_ABATE',
            'LOTE_ENTRADA', 'ORDEM_PRODUCAO', 'PESAGEM_DESOSSA', 'QUARTEIO', 'REGISTRO_ABATE',
            'TABELA_PCP');
        INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES
            ('CARCACA_PESAGEM', 'sqlite_autoindex_CARCACA_PESAGEM_1', '181580 1'),
            ('DIA', 'sqlite_autoindex_DIA_1', '145500 1'),
            ('LOTE_ABATE', 'IX_LOTE_ABATE_DESTINO', '2742 457'),
            ('LOTE_ABATE', 'sqlite_autoindex_LOTE_ABATE_1', '2742 1'),
            ('LOTE_ENTRADA', 'IX_LOTE_ENTRADA_DATA_ABATE', '9202 109'),
            ('LOTE_ENTRADA', 'sqlite_autoindex_LOTE_ENTRADA_1', '9202 1'),
            ('ORDEM_PRODUCAO', 'IX_ORDEM_PRODUCAO_TABELA', '3360 2'),
            ('ORDEM_PRODUCAO', 'sqlite_autoindex_ORDEM_PRODUCAO_1', '3360 1'),
            ('PESAGEM_DESOSSA', 'IX_PESAGEM_DESOSSA_LOTE', '1000000 109 1'),
            ('PESAGEM_DESOSSA', 'IX_PESAGEM_DESOSSA_MOVIMENTO', '1000000 2'),
            ('PESAGEM_DESOSSA', 'IX_PESAGEM_DESOSSA_ORDEM', '1000000 298 1'),
            ('PESAGEM_DESOSSA', 'IX_PESAGEM_DESOSSA_REGISTRO', '1000000 6 3'),
            ('PESAGEM_DESOSSA', 'sqlite_autoindex_PESAGEM_DESOSSA_1', '1000000 1'),
            ('QUARTEIO', 'IX_QUARTEIO_LOTE', '294078 32 32'),
            ('QUARTEIO', 'UX_QUARTEIO_REGISTRO_LOTE', '294078 3 1'),
            ('QUARTEIO', 'sqlite_autoindex_QUARTEIO_1', '294078 1'),
            ('REGISTRO_ABATE', 'IX_REGISTRO_ABATE_DATA', '181580 2162'),
            ('REGISTRO_ABATE', 'IX_REGISTRO_ABATE_EMPRESA_DATA', '181580 60527 721'),
            ('REGISTRO_ABATE', 'IX_REGISTRO_ABATE_LOTE', '181580 67'),
            ('REGISTRO_ABATE', 'sqlite_autoindex_REGISTRO_ABATE_1', '181580 1'),
            ('TABELA_PCP', 'IX_TABELA_PCP_LINHA', '1680 420'),
            ('TABELA_PCP', 'sqlite_autoindex_TABELA_PCP_1', '1680 1');
    )"_s);
    seeded->connection.setDatabase(u"sqlite:"_s + path);
    seeded->connection.setUserName(u"KORVA_DEMO"_s);
    seeded->connection.setSessionHook(std::make_unique<korva::plantdb::PlantSessionHook>());
    return seeded;
}

/// SQLite's plan of a statement with one criteria block on, a step a line.
QString sqlitePlan(korva::Connection& connection, const QString& name, const QString& block) {
    korva::Query query(connection);
    const Statement statement{u"reports"_s, name, {}};
    query.setText(u"EXPLAIN QUERY PLAN "_s + statementText(statement, korva::Dialect::SQLite));
    korva::SwitchCriteriaBlocks(query, {u"CRITERIO-00"_s, u"CRITERIO-01"_s}, false);
    korva::SwitchCriteriaBlocks(query, {block}, true);
    bindValues(query, 1);
    query.open();
    QStringList steps;
    for (query.first(); !query.eof(); query.next())
        steps.append(query.fieldByName(u"detail"_s).asString());
    return steps.join(u'\n');
}

// Left to choose, SQLite loops over the six markets outside the weighings on a large plant and
// reads every weighing once per market: each branch reaches the market by key from the
// slaughter lot, after the weighings.
TEST(ReportQueriesOnSqlite, ReachTheMarketFromTheSlaughterLot) {
    const auto seeded = openSqlitePlantPlannedAtScale();
    for (const QString& name : {u"Q_Relatorio"_s, u"Q_Legenda"_s}) {
        for (const QString& block : {u"CRITERIO-00"_s, u"CRITERIO-01"_s}) {
            const QString plan = sqlitePlan(seeded->connection, name, block);
            EXPECT_FALSE(plan.contains(u"SCAN DA"_s))
                << name.toStdString() << ' ' << block.toStdString() << ":\n"
                << plan.toStdString();
            // In both branches that join the slaughter lot, the market's step follows the lot's.
            static const QRegularExpression lotThenMarket(
                u"^SEARCH L USING[^\\n]*\\n(?:(?!SEARCH L USING)[^\\n]*\\n)*?SEARCH DA USING"_s,
                QRegularExpression::MultilineOption);
            EXPECT_EQ(plan.count(lotThenMarket), 2)
                << name.toStdString() << ' ' << block.toStdString() << ":\n"
                << plan.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllDatabases, ReportQueryOnPlantDatabase,
                         testing::ValuesIn(plantDatabases()),
                         [](const auto& testInfo) { return testInfo.param.name; });

} // namespace
