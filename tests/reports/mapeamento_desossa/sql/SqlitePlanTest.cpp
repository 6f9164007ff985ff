// SQLite's plans of the report's statements under the statistics of a plant of a million
// weighings: how each branch reaches its rows.
#include "SeededPlant.h"
#include "StatementCatalog.h"
#include "plantdb/runtime/SqliteCalls.h"
#include "platform/data/Query.h"
#include "query/SwitchCriteriaBlocks.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using korva::test::bindValues;
using korva::test::openSqlitePlant;
using korva::test::seedConfig;
using korva::test::SeededDatabase;
using korva::test::Statement;
using korva::test::statementText;

namespace {

/// A small seeded plant whose planner statistics are those of a seeded plant of a million
/// weighings: SQLite plans its statements as it would at that size.
std::unique_ptr<SeededDatabase> openSqlitePlantPlannedAtScale() {
    auto seeded = openSqlitePlant(seedConfig());
    const auto db =
        korva::plantdb::openSqlite(seeded->sqliteFile, korva::plantdb::OpenMode::ReadWrite);
    korva::plantdb::execSqlite(db.get(), uR"(
        DELETE FROM sqlite_stat1 WHERE tbl IN ('CARCACA_PESAGEM', 'DIA', 'LOTE_ABATE',
            'LOTE_ENTRADA', 'ORDEM_PRODUCAO', 'PESAGEM_DESOSSA', 'QUARTEIO', 'REGISTRO_ABATE',
            'TABELA_PCP');
        INSERT INTO sqlite_stat1 (tbl, idx, stat) VALUES
            ('CARCACA_PESAGEM', 'CARCACA_PESAGEM', '181580 1'),
            ('DIA', 'DIA', '145500 1'),
            ('LOTE_ABATE', 'IX_LOTE_ABATE_DESTINO', '2742 457'),
            ('LOTE_ABATE', 'LOTE_ABATE', '2742 1'),
            ('LOTE_ENTRADA', 'IX_LOTE_ENTRADA_DATA_ABATE', '9202 109'),
            ('LOTE_ENTRADA', 'sqlite_autoindex_LOTE_ENTRADA_1', '9202 1'),
            ('ORDEM_PRODUCAO', 'IX_ORDEM_PRODUCAO_TABELA', '3360 2'),
            ('ORDEM_PRODUCAO', 'sqlite_autoindex_ORDEM_PRODUCAO_1', '3360 1'),
            ('PESAGEM_DESOSSA', 'IX_PESAGEM_DESOSSA_LOTE', '1000000 109 1'),
            ('PESAGEM_DESOSSA', 'IX_PESAGEM_DESOSSA_MOVIMENTO', '1000000 2 1 1'),
            ('PESAGEM_DESOSSA', 'IX_PESAGEM_DESOSSA_ORDEM', '1000000 298 1 1 1 1 1 1'),
            ('PESAGEM_DESOSSA', 'IX_PESAGEM_DESOSSA_REGISTRO', '1000000 6 3'),
            ('PESAGEM_DESOSSA', 'sqlite_autoindex_PESAGEM_DESOSSA_1', '1000000 1'),
            ('QUARTEIO', 'IX_QUARTEIO_LOTE', '294078 32 32'),
            ('QUARTEIO', 'IX_QUARTEIO_REGISTRO_LOTE_BANDA', '294078 3 1 1'),
            ('QUARTEIO', 'UX_QUARTEIO_REGISTRO_LOTE', '294078 3 1'),
            ('QUARTEIO', 'sqlite_autoindex_QUARTEIO_1', '294078 1'),
            ('REGISTRO_ABATE', 'IX_REGISTRO_ABATE_DATA', '181580 2162'),
            ('REGISTRO_ABATE', 'IX_REGISTRO_ABATE_EMPRESA_DATA', '181580 60527 721'),
            ('REGISTRO_ABATE', 'IX_REGISTRO_ABATE_LOTE', '181580 67'),
            ('REGISTRO_ABATE', 'REGISTRO_ABATE', '181580 1'),
            ('TABELA_PCP', 'IX_TABELA_PCP_LINHA', '1680 420'),
            ('TABELA_PCP', 'sqlite_autoindex_TABELA_PCP_1', '1680 1');
    )"_s);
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

// On a large plant every branch reaches its carcasses and weighings from the day or the period,
// never by reading a table that grows with the plant from end to end. The slaughter record and
// what hangs on it are read by key in one search each (those tables are stored by their keys),
// the quartering record of a weighing from an index that holds its side, and the weighings of
// a deboning period from the order's index, which holds every column the statements read.
TEST(ReportQueriesOnSqlite, ReadTheRecordsOfEachWeighingInOneSearchEach) {
    struct Rule {
        const char* name;
        QRegularExpression step;
        QString block = {}; ///< the criteria block the rule holds under, or every one when empty
    };
    const Rule forbidden[] = {
        {"a table read whole", QRegularExpression(u"^SCAN (PD|R|LE|Q|C|L|KORVA_PEC\\.DIA)\\b"_s)},
        {"a record read through its key's index and then its table",
         QRegularExpression(u"sqlite_autoindex_(REGISTRO_ABATE|DIA|ENDERECO_ALMOXARIFADO|CAMARA|"
                            "LOTE_ABATE|CARCACA_PESAGEM|DESTINO_ABATE)_"_s)},
        {"a quartering record read from its table",
         QRegularExpression(
             u"^SEARCH Q USING INDEX (UX_QUARTEIO_REGISTRO_LOTE|IX_QUARTEIO_REGISTRO_LOTE_BANDA)"_s)},
        {"a weighing of the period read from its table",
         QRegularExpression(u"^SEARCH PD USING INDEX IX_PESAGEM_DESOSSA_ORDEM"_s),
         u"CRITERIO-01"_s},
    };
    const auto seeded = openSqlitePlantPlannedAtScale();
    for (const QString& name : {u"Q_Relatorio"_s, u"Q_Legenda"_s}) {
        for (const QString& block : {u"CRITERIO-00"_s, u"CRITERIO-01"_s}) {
            const QString plan = sqlitePlan(seeded->connection, name, block);
            for (const Rule& rule : forbidden) {
                if (!rule.block.isEmpty() && rule.block != block)
                    continue;
                for (const QString& step : plan.split(u'\n')) {
                    EXPECT_FALSE(rule.step.match(step).hasMatch())
                        << rule.name << " in " << name.toStdString() << ' ' << block.toStdString()
                        << ": " << step.toStdString() << "\n"
                        << plan.toStdString();
                }
            }
            if (block == u"CRITERIO-01") {
                EXPECT_TRUE(
                    plan.contains(u"SEARCH PD USING COVERING INDEX IX_PESAGEM_DESOSSA_ORDEM"_s))
                    << name.toStdString() << ":\n"
                    << plan.toStdString();
            }
        }
    }
}

} // namespace
