/*
 * Switches marked criteria blocks of one query off and on and checks, after each step, that the
 * query's parameter list matches the text then in force. The steps share the query, so each starts
 * from the state the previous one left. The last step turns both blocks on, after which the text
 * must equal the designed one again.
 */
#include "query/SwitchCriteriaBlocks.h"

#include "platform/core/PrintQString.h"
#include "platform/data/Connection.h"
#include "platform/data/Query.h"

#include <gtest/gtest.h>

using namespace korva;

namespace {

// A report-like query: :DATA_ABATE also stands in the total column, outside the blocks.
const QStringList designedSql = {
    QStringLiteral("SELECT TOTAL(:ID_LINHA_PRODUCAO, :DATA_ABATE) AS TOTAL_ABATIDO"),
    QStringLiteral("  FROM R WHERE R.ID_LINHA_PRODUCAO = :ID_LINHA_PRODUCAO"),
    QStringLiteral("/*CRITERIO-00(I)*/ AND R.DATA_ABATE = :DATA_ABATE /*CRITERIO-00(F)*/"),
    QStringLiteral("/*CRITERIO-01(I)*/ AND PD.DATA_MOVIMENTO BETWEEN :DATA_INICIAL AND "
                   ":DATA_FINAL /*CRITERIO-01(F)*/"),
    QStringLiteral("UNION ALL SELECT 0 FROM R WHERE 1 = 1"),
    QStringLiteral("/*CRITERIO-00(I)*/ AND R.DATA_ABATE = :DATA_ABATE /*CRITERIO-00(F)*/"),
    QStringLiteral("/*CRITERIO-01(I)*/ AND PD.DATA_MOVIMENTO BETWEEN :DATA_INICIAL AND "
                   ":DATA_FINAL /*CRITERIO-01(F)*/"),
};

// Gives the names in list order. A name used several times in the text is expected once:
// :DATA_ABATE stands in three places but makes one entry.
QStringList paramNames(Query& query) {
    QStringList names;
    for (qsizetype i = 0; i < query.params().count(); ++i)
        names.append(query.params().at(i).name());
    return names;
}

// One query switched step after step, as the report run does; the parameter list must follow
// the text after every step.
TEST(SwitchCriteriaBlocks, TheParameterListFollowsEverySwitch) {
    const QString block00 = QStringLiteral("CRITERIO-00");
    const QString block01 = QStringLiteral("CRITERIO-01");
    const QString line = QStringLiteral("ID_LINHA_PRODUCAO");
    const QString abate = QStringLiteral("DATA_ABATE");
    const QString inicial = QStringLiteral("DATA_INICIAL");
    const QString final = QStringLiteral("DATA_FINAL");
    // The order of the rows matters. With both blocks off, turning CRITERIO-00 on changes the text
    // but not the list, since the total column already uses DATA_ABATE; CRITERIO-01 adds two
    // names. An unknown name changes nothing.
    const struct {
        const char* step;
        QStringList names;
        bool enable;
        QStringList params;
    } steps[] = {
        {"both off: DATA_ABATE stays through the total column",
         {block00, block01},
         false,
         {line, abate}},
        {"deboning period on", {block01}, true, {line, abate, inicial, final}},
        {"no names", {}, true, {line, abate, inicial, final}},
        {"deboning period off again", {block01}, false, {line, abate}},
        {"unknown name", {QStringLiteral("CRITERIO-02")}, true, {line, abate}},
        {"slaughter date on", {block00}, true, {line, abate}},
        {"both on", {block00, block01}, true, {line, abate, inicial, final}},
    };
    // No database is set, so the parameters must come from the text alone.
    Connection connection;
    Query query(connection);
    query.setSql(designedSql);
    for (const auto& step : steps) {
        SwitchCriteriaBlocks(query, step.names, step.enable);
        EXPECT_EQ(paramNames(query), step.params) << step.step;
    }
    // Catches leftovers of the switching that the parameter names would not show, in both halves
    // of the UNION.
    EXPECT_EQ(query.sql(), designedSql);
}

} // namespace
