// The data steps of a report run on small hand-made plant databases: filters, modes, the
// family reference, the emission flag, and recovery from database errors.
#include "PlantFixture.h"
#include "platform/core/Errors.h"
#include "reports/mapeamento_desossa/MapeamentoDesossaData.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

/// Line 10 of company 1 on slaughter date 2024-03-14, every family and market, sequestration
/// chambers printed.
ReportChoices baseChoices() {
    // familyKey, marketKey and printSequestration keep their initial values here, and a test
    // changes them when it needs a narrower run.
    ReportChoices choices;
    choices.mode = FilterMode::SlaughterDate;
    choices.slaughterDate = march(14);
    choices.lineKey = 10;
    choices.lineCompany = 1;
    return choices;
}

// Builds on baseChoices, so slaughter date 14 stays in the choices and the mode alone must make
// the run ignore it. The period over the whole month shows that it does: piece 105, slaughtered on
// the 13th, is among its rows.
ReportChoices period(DateTime start, DateTime end) {
    ReportChoices choices = baseChoices();
    choices.mode = FilterMode::DeboningEntry;
    choices.deboningStart = start;
    choices.deboningEnd = end;
    return choices;
}

/// The weights of the report rows in their order; each names its weighing.
std::string weights(DataSet& report) {
    // One joined text shows both which pieces passed the filters and in what order; a report
    // without rows gives an empty text.
    return rowTexts(report, {u"PESO"_s}).join(u' ').toStdString();
}

/// The parameter names of a query, sorted.
std::string parameterNames(Query& query) {
    // Upper-casing and sorting keep the comparison independent of how the SQL spells the names and
    // of where it first uses them.
    QStringList names;
    for (qsizetype i = 0; i < query.params().count(); ++i)
        names.append(query.params().at(i).name().toUpper());
    names.sort();
    return names.join(u' ').toStdString();
}

// Takes its database and base rows from PlantFixtureTest; the separate class gives these tests a
// suite name of their own to instantiate.
class ReportRun : public PlantFixtureTest {};

// Each case builds its choices, runs them and compares the weights in report order, so a wrong
// filter and a wrong sort both fail.
TEST_P(ReportRun, FiltersKeepTheChosenRows) {
    struct Case {
        const char* name;
        std::function<ReportChoices()> choices;
        const char* weights;
    };
    // Wraps a change in a function that starts from fresh base choices at every call. A case then
    // names just what differs, and its change can't reach the next case.
    const auto with = [](auto change) {
        return [change] {
            ReportChoices choices = baseChoices();
            change(choices);
            return choices;
        };
    };
    // The period cases rest on the weighing times. From 09:00 to 12:00 come 102, 103, 104 and 106;
    // moving the ends inwards to 09:00:01 and 09:59:59 leaves none, so both ends count as inside.
    // Pieces 101 and 107 appear once the period covers the month.
    const Case cases[] = {
        // Kinds sort as text; the entry lot's piece follows the other pieces of its slaughter
        // date; a family outside the three kinds has no kind and sorts last.
        {"every family and market", baseChoices, "102 103 104 101 106 107"},
        {"ponta de agulha family keeps both families of its reference",
         with([](ReportChoices& c) { c.familyKey = 102; }), "103 104"},
        {"the other family of reference 2 gives the same rows",
         with([](ReportChoices& c) { c.familyKey = 104; }), "103 104"},
        {"hind quarter family keeps the entry lot's piece",
         with([](ReportChoices& c) { c.familyKey = 101; }), "101 106"},
        {"internal market keeps the entry lot", with([](ReportChoices& c) { c.marketKey = 1; }),
         "103 104 101 106 107"},
        {"another market drops the entry lot", with([](ReportChoices& c) { c.marketKey = 2; }),
         "102"},
        {"a market without pieces", with([](ReportChoices& c) { c.marketKey = 3; }), ""},
        {"sequestration chambers left out, pieces without chamber kept",
         with([](ReportChoices& c) { c.printSequestration = false; }), "103 104 101 106 107"},
        {"slaughter date compares the day only",
         with([](ReportChoices& c) { c.slaughterDate = march(14, 15, 30); }),
         "102 103 104 101 106 107"},
        {"another slaughter date", with([](ReportChoices& c) { c.slaughterDate = march(13); }),
         "105"},
        {"line of another company keeps that company's records", with([](ReportChoices& c) {
             c.lineKey = 20;
             c.lineCompany = 2;
         }),
         "108"},
        {"deboning period includes both ends", [] { return period(march(15, 9), march(15, 12)); },
         "102 103 104 106"},
        {"deboning period between two weighings",
         [] { return period(march(15, 9, 0, 1), march(15, 9, 59, 59)); }, ""},
        {"deboning period over the month", [] { return period(march(1), march(31, 23, 59, 59)); },
         "102 103 104 105 101 106 107"},
    };
    // One data object serves all the cases in turn, so a filter value left over from one case
    // would show in the rows of a later one.
    MapeamentoDesossaData data(database->connection());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data.run(c.choices());
        EXPECT_EQ(weights(data.cds_Relatorio()), c.weights);
    }
}

// Compares whole rows as text, with "-" for null. The total is 3 on each of the six rows, in line
// with the three different slaughter sequences 1, 2 and 3 among them. The second comparison takes
// rows two and three, pieces 103 and 104, which were made on different production lines.
TEST_P(ReportRun, RowsCarryTheColumnsOfTheirBranch) {
    MapeamentoDesossaData data(database->connection());
    data.run(baseChoices());
    // The quartered piece 101 takes side B from its quartering record; the entry lot's piece
    // 106 has no slaughter record, the internal market's abbreviation and result "NE".
    EXPECT_EQ(
        rowTexts(data.cds_Relatorio(),
                 {u"PESO"_s, u"DESCRICAO"_s, u"OP_DESCRICAO"_s, u"DATA_ABATE"_s,
                  u"SEQUENCIA_ABATE"_s, u"BANDA"_s, u"CAMARA"_s, u"LOTE"_s, u"NUMERO_DIA"_s,
                  u"DESTINO"_s, u"CLASSIFICACAO_RASTREABILIDADE"_s, u"RESULTADO_CLASSIFICACAO"_s,
                  u"ID_LOTE_ENTRADA"_s, u"LINHA_PRODUCAO"_s, u"TOTAL_ABATIDO"_s})
            .join(u'\n')
            .toStdString(),
        "102|DIANTEIRO|502 DIANTEIRO B|2024-03-14|2|B|9|2|555|UE|UE|B|-|(10) DESOSSA B|3\n"
        "103|PONTA DE AGULHA|501 PONTA B|2024-03-14|3|A|-|1|-|M.I.|MI|A|-|(10) DESOSSA B|3\n"
        "104|PONTA DE AGULHA|503 PONTA ESPECIAL A|2024-03-14|3|B|-|1|-|M.I.|MI|A|-|"
        "(10) DESOSSA B|3\n"
        "101|TRASEIRO|500 TRASEIRO B|2024-03-14|1|B|5|1|7|M.I.|MI|A|-|(10) DESOSSA B|3\n"
        "106|TRASEIRO|500 TRASEIRO B|2024-03-14|-|A|-|-|-|M.I.|MI|NE|701|(10) DESOSSA B|3\n"
        "107|-|504 MIUDOS B|2024-03-14|3|A|-|1|-|M.I.|MI|A|-|(10) DESOSSA B|3");
    // The inspection caption comes from the production table's line when it has both parts,
    // else from the company.
    EXPECT_EQ(rowTexts(data.cds_Relatorio(), {u"LINHA_PRODUCAO_OP"_s, u"SIF"_s})
                  .mid(1, 2)
                  .join(u'\n')
                  .toStdString(),
              "(10) DESOSSA B|Serviço de Inspeção Federal - 1001 - CUIABA-MT\n"
              "(11) DESOSSA A|Serviço de Inspeção Federal - 1111 - UNIDADE NORTE");
}

// A wide run, an opened legend and then a narrow run on the same object: the second run has to
// close the legend and give every parameter its new value.
TEST_P(ReportRun, LeavesTheReportOpenTheLegendClosedAndTheParametersTyped) {
    MapeamentoDesossaData data(database->connection());
    data.openLists();
    data.run(baseChoices());
    data.openLegend(baseChoices()); // the legend of the output before
    // Family 103, market 2 and no sequestration chambers together match no piece. The last check
    // therefore expects no rows, although the report is open and its parameters are set.
    ReportChoices choices = baseChoices();
    choices.familyKey = 103;
    choices.marketKey = 2;
    choices.printSequestration = false;
    data.run(choices);

    EXPECT_TRUE(data.cds_Relatorio().active());
    EXPECT_FALSE(data.cdsLegenda().active());
    EXPECT_TRUE(data.cds_LinhaProducao().active()) << "the lists stay open";
    EXPECT_EQ(data.referencia_rastreabilidade(), 3);
    // The legend is closed at this point, yet its query must already hold the new run's values:
    // run fills both queries, so a legend opened later is filtered like its report.
    for (Query* query : {&data.Q_Relatorio(), &data.Q_Legenda()}) {
        EXPECT_EQ(query->paramByName(u"ID_LINHA_PRODUCAO"_s).type(), korva::ParamType::Float);
        EXPECT_EQ(query->paramByName(u"ID_LINHA_PRODUCAO"_s).asFloat(), 10.0);
        EXPECT_EQ(query->paramByName(u"REFERENCIA_RASTREABILIDADE"_s).type(),
                  korva::ParamType::Integer);
        EXPECT_EQ(query->paramByName(u"REFERENCIA_RASTREABILIDADE"_s).asInteger(), 3);
        EXPECT_EQ(query->paramByName(u"ID_DESTINO_ABATE"_s).asFloat(), 2.0);
        // The yes/no choice reaches the SQL as a number, so false is bound as 0.0.
        EXPECT_EQ(query->paramByName(u"IMPRIME_CARCACA_SEQUESTRO"_s).type(),
                  korva::ParamType::Float);
        EXPECT_EQ(query->paramByName(u"IMPRIME_CARCACA_SEQUESTRO"_s).asFloat(), 0.0);
        EXPECT_EQ(query->paramByName(u"DATA_ABATE"_s).type(), korva::ParamType::Date);
        EXPECT_EQ(query->paramByName(u"DATA_ABATE"_s).asDateTime(), march(14));
    }
    EXPECT_EQ(weights(data.cds_Relatorio()), "");
}

// Takes one data object back and forth between the two modes and checks rows and parameter names
// after each run, since a filter left in the SQL by the other mode would add names or drop rows.
TEST_P(ReportRun, SwitchingModesLeavesOnlyTheCurrentModesFilter) {
    struct Step {
        const char* name;
        ReportChoices choices;
        const char* weights;
        const char* reportParameters;
        const char* legendParameters;
    };
    const char* const filters =
        "ID_DESTINO_ABATE ID_LINHA_PRODUCAO IMPRIME_CARCACA_SEQUESTRO REFERENCIA_RASTREABILIDADE";
    // The names are put together in sorted order, as parameterNames returns them. These strings
    // must outlive steps, which keeps only pointers to their characters.
    const std::string slaughter = std::string("DATA_ABATE ") + filters;
    // In a deboning run the report's query still names DATA_ABATE, for its traced total, while the
    // legend's query does not.
    const std::string deboning = std::string("DATA_ABATE DATA_FINAL DATA_INICIAL ") + filters;
    const std::string legendDeboning = std::string("DATA_FINAL DATA_INICIAL ") + filters;
    ReportChoices day13 = baseChoices();
    day13.slaughterDate = march(13);
    // Each mode is entered twice, the second time from the other one. The two slaughter dates
    // differ, the 13th giving 105 and the 14th six pieces, so a date kept from the first step
    // would show in the third.
    const Step steps[] = {
        {"slaughter date", day13, "105", slaughter.c_str(), slaughter.c_str()},
        {"then a deboning period", period(march(15, 9), march(15, 12)), "102 103 104 106",
         deboning.c_str(), legendDeboning.c_str()},
        {"then another slaughter date", baseChoices(), "102 103 104 101 106 107", slaughter.c_str(),
         slaughter.c_str()},
        {"then the period again", period(march(15, 9), march(15, 12)), "102 103 104 106",
         deboning.c_str(), legendDeboning.c_str()},
    };
    MapeamentoDesossaData data(database->connection());
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        data.run(step.choices);
        EXPECT_EQ(data.filterMode(), step.choices.mode);
        EXPECT_EQ(weights(data.cds_Relatorio()), step.weights);
        EXPECT_EQ(parameterNames(data.Q_Relatorio()), step.reportParameters);
        EXPECT_EQ(parameterNames(data.Q_Legenda()), step.legendParameters);
    }
    // A period has no single slaughter date: the traced total gets none.
    EXPECT_TRUE(data.Q_Relatorio().paramByName(u"DATA_ABATE"_s).isNull());
    // Without a date the total counts nothing and comes out as 0, not as null, which rowTexts
    // would write as "-".
    EXPECT_EQ(rowTexts(data.cds_Relatorio(), {u"TOTAL_ABATIDO"_s}).first().toStdString(), "0");
}

// Three runs on one object follow the reference through a known family, an unknown one and no
// family at all.
TEST_P(ReportRun, FamilyReferenceComesFromTheLookupAndSurvivesAMissingFamily) {
    MapeamentoDesossaData data(database->connection());
    ReportChoices choices = baseChoices();
    choices.familyKey = 102;
    data.run(choices);
    EXPECT_EQ(data.referencia_rastreabilidade(), 2);

    choices.familyKey = 999; // no such family: the reference of the run before stays
    data.run(choices);
    EXPECT_EQ(data.referencia_rastreabilidade(), 2);
    // The kept reference 2 filters this run too: families 102 and 104 share it, so their pieces
    // 103 and 104 come out although family 999 does not exist.
    EXPECT_EQ(weights(data.cds_Relatorio()), "103 104");

    // Key 0 chooses every family and resets the reference to 0; unlike a missing family, it must
    // not keep the one before.
    choices.familyKey = 0;
    data.run(choices);
    EXPECT_EQ(data.referencia_rastreabilidade(), 0);
}

// Only a stored 1 turns the flag on. Company 1 comes again just before company 3, so the null is
// read while the flag is true and a value carried over from the previous run would be noticed.
TEST_P(ReportRun, EmissionFlagIsReadForTheChosenLinesCompany) {
    // Company 1 prints the emission date; 2 holds 0, 3 null, 4 has no row, 5 holds 2.
    const std::pair<double, bool> companies[] = {{1, true},  {2, false}, {1, true},
                                                 {3, false}, {4, false}, {5, false}};
    MapeamentoDesossaData data(database->connection());
    for (const auto& [company, printed] : companies) {
        SCOPED_TRACE(company);
        ReportChoices choices = baseChoices();
        choices.lineCompany = company;
        data.run(choices);
        EXPECT_EQ(data.ImprimiDataEmissao(), printed);
    }
}

// The first run sets the flag to true, which gives the failed run a state to keep and the run
// after it a state to change.
TEST_P(ReportRun, DatabaseErrorEndsTheRunAndTheNextRunWorks) {
    MapeamentoDesossaData data(database->connection());
    data.run(baseChoices());
    ASSERT_TRUE(data.ImprimiDataEmissao());

    // Renaming the table makes the report's query fail in the database itself, and renaming it
    // back restores it with its rows.
    database->exec(u"ALTER TABLE KORVA_PCP.QUARTEIO RENAME TO QUARTEIO_FORA"_s);
    ReportChoices choices = baseChoices();
    // Company 2 has the flag at 0, so the flag tells how far the run came: still true after the
    // failure, false once a run has finished.
    choices.lineCompany = 2;
    // The exception is caught by hand because its message is checked as well. The comparison
    // ignores case, so each engine may spell the table's name its own way.
    try {
        data.run(choices);
        FAIL() << "the run went through without the quartering table";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(u"quarteio"_s, Qt::CaseInsensitive))
            << error.message().toStdString();
    }
    // The rows of the first run must not stay open after a failure, or they could be taken for the
    // result of the new choices.
    EXPECT_FALSE(data.cds_Relatorio().active());
    EXPECT_TRUE(data.ImprimiDataEmissao()) << "the run ended before the emission query";

    database->exec(u"ALTER TABLE KORVA_PCP.QUARTEIO_FORA RENAME TO QUARTEIO"_s);
    data.run(choices);
    EXPECT_EQ(weights(data.cds_Relatorio()), "102 103 104 101 106 107");
    EXPECT_FALSE(data.ImprimiDataEmissao());
}

// Entry lots take the one destination marked as internal market. A second marked row makes that
// choice ambiguous, and the test expects each engine to refuse it instead of picking one.
TEST_P(ReportRun, TwoInternalMarketDestinationsFailTheRunWithTheDatabasesMessage) {
    database->exec(u"INSERT INTO KORVA_PEC.DESTINO_ABATE (ID_DESTINO_ABATE, SIGLA, DESCRICAO,"
                   " CLASSIFICACAO_RASTREABILIDADE, TIPO_DESTINO, MERCADO_INTERNO)"
                   " VALUES (4, 'M.I.2', 'MERCADO INTERNO DOIS', 'MI', 'P', 1)"_s);
    MapeamentoDesossaData data(database->connection());
    try {
        data.run(baseChoices());
        FAIL() << "the entry lots' destination was not single";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(u"more than one row"_s))
            << error.message().toStdString();
    }

    // With a single internal market destination again, the same data object must run as if nothing
    // had happened.
    database->exec(u"DELETE FROM KORVA_PEC.DESTINO_ABATE WHERE ID_DESTINO_ABATE = 4"_s);
    data.run(baseChoices());
    EXPECT_EQ(weights(data.cds_Relatorio()), "102 103 104 101 106 107");
}

// Runs the suite once for each engine and names each case after it. An engine that is not
// available keeps its cases, which are then reported as skipped.
INSTANTIATE_TEST_SUITE_P(PlantDatabases, ReportRun, testing::ValuesIn(plantFixtureTargets()),
                         targetName);

} // namespace

} // namespace korva::test
