// The lists behind the form's combos and the legend the summary band re-opens, on small
// hand-made plant databases.
#include "PlantFixture.h"
#include "reports/mapeamento_desossa/MapeamentoDesossaData.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

std::string joined(const QStringList& rows) {
    return rows.join(u'\n').toStdString();
}

class Lists : public PlantFixtureTest {};

TEST_P(Lists, HoldTheRowsTheCombosOffer) {
    MapeamentoDesossaData data(database->connection());
    data.openLists();
    // The session's company first; inactive lines, other processes and companies the user
    // may not access are left out.
    EXPECT_EQ(joined(rowTexts(data.cds_LinhaProducao(),
                              {u"ID_LINHA_PRODUCAO"_s, u"CODIGO_EMPRESA"_s, u"DESCRICAO"_s})),
              "11|1|DESOSSA A\n10|1|DESOSSA B\n20|2|ALFA DOIS");
    // "<Todas>" first; the family of reference 4 is not offered.
    EXPECT_EQ(joined(rowTexts(data.cdsFamilia(), {u"Código"_s, u"Descrição"_s})),
              "0|<Todas>\n101|TRASEIRO\n102|PONTA DE AGULHA\n103|DIANTEIRO\n104|PONTA ESPECIAL");
    EXPECT_EQ(joined(rowTexts(data.CDS_MercadoDestino(), {u"ID_DESTINO_ABATE"_s, u"MERCADO"_s})),
              "0|<Todas>\n3|CHN - CHINA\n1|M.I. - MERCADO INTERNO\n2|UE - UNIAO EUROPEIA");
}

class Legend : public PlantFixtureTest {};

TEST_P(Legend, TotalsEachBranchByDestinationAndResultWithoutTheEntryLot) {
    struct Case {
        const char* name;
        ReportChoices choices;
        const char* rows;
    };
    ReportChoices day = {};
    day.slaughterDate = march(14);
    day.lineKey = 10;
    day.lineCompany = 1;
    ReportChoices period = day;
    period.mode = FilterMode::DeboningEntry;
    period.deboningStart = march(15, 9);
    period.deboningEnd = march(15, 12);
    // Columns: destination, result, group count and weight, then count and weight of hind
    // quarters, fore quarters and ponta de agulha. The quartered piece 101 and the unquartered
    // pieces of the same destination and result make one row each; the piece of reference 4
    // (107) counts in its group only; the entry lot's piece 106 is nowhere.
    const Case cases[] = {
        {"slaughter date", day,
         "MI - MERCADO INTERNO|A|1|101|1|101|0|0|0|0\n"
         "MI - MERCADO INTERNO|A|3|314|0|0|0|0|2|207\n"
         "UE - UNIAO EUROPEIA|B|1|102|0|0|1|102|0|0"},
        {"deboning period", period,
         "MI - MERCADO INTERNO|A|2|207|0|0|0|0|2|207\n"
         "UE - UNIAO EUROPEIA|B|1|102|0|0|1|102|0|0"},
    };
    MapeamentoDesossaData data(database->connection());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.run(c.choices);
        ASSERT_FALSE(data.cdsLegenda().active());
        data.openLegend(c.choices);
        QStringList rows = rowTexts(
            data.cdsLegenda(),
            {u"DESCRICAO_DESTINO"_s, u"RESULTADO_CLASSIFICACAO"_s, u"QUANTIDADE_CLASSIFICACAO"_s,
             u"PESO_CLASSIFICACAO"_s, u"QUANTIDADE_TRASEIRO"_s, u"PESO_TRASEIRO"_s,
             u"QUANTIDADE_DIANTEIRO"_s, u"PESO_DIANTEIRO"_s, u"QUANTIDADE_PA"_s, u"PESO_PA"_s});
        // Rows of one destination and result come in no set order.
        QStringList sorted = rows;
        sorted.sort();
        EXPECT_EQ(joined(sorted), c.rows);
        QStringList keys;
        for (const QString& row : rows)
            keys.append(row.section(u'|', 0, 1));
        QStringList sortedKeys = keys;
        sortedKeys.sort();
        EXPECT_EQ(keys, sortedKeys) << "ordered by destination and result";
    }
}

TEST_P(Legend, TakesTheLineAndDatesOfTheSummaryAndTheOtherFiltersOfTheRun) {
    MapeamentoDesossaData data(database->connection());
    ReportChoices choices;
    choices.slaughterDate = march(13);
    choices.lineKey = 10;
    choices.lineCompany = 1;
    choices.marketKey = 2;
    data.run(choices);
    // The summary sets line and date again; the market stays the run's (European market).
    choices.slaughterDate = march(14);
    choices.marketKey = 0;
    data.openLegend(choices);
    EXPECT_EQ(joined(rowTexts(data.cdsLegenda(),
                              {u"DESCRICAO_DESTINO"_s, u"QUANTIDADE_CLASSIFICACAO"_s})),
              "UE - UNIAO EUROPEIA|1");
}

INSTANTIATE_TEST_SUITE_P(PlantDatabases, Lists, testing::ValuesIn(plantFixtureTargets()),
                         targetName);
INSTANTIATE_TEST_SUITE_P(PlantDatabases, Legend, testing::ValuesIn(plantFixtureTargets()),
                         targetName);

} // namespace

} // namespace korva::test
