// The report pipelines read the report's data sets row by row with typed values.
#include "PlantFixture.h"
#include "reports/mapeamento_desossa/MapeamentoDesossaData.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

// Gives the shared fixture a suite name of its own; its SetUp inserts the base rows, or skips the
// test when the engine is not available.
class DataSetPipelineOnReport : public PlantFixtureTest {};

TEST_P(DataSetPipelineOnReport, WalksTheRowsWithTypedValues) {
    MapeamentoDesossaData data(database->connection());
    DataPipeline& legend = data.ppBDEPipeline2();
    // Nothing has been run yet, so the legend has neither rows nor columns to find.
    EXPECT_FALSE(legend.first()) << "a closed data set reads as empty";
    EXPECT_EQ(legend.columnIndex(u"PESO_PA"_s), -1);

    ReportChoices choices;
    choices.slaughterDate = encodeDateTime(2024, 3, 14);
    choices.lineKey = 10;
    choices.lineCompany = 1;
    data.run(choices);
    DataPipeline& report = data.ppBDEPipeline1();
    // The lower-case name checks that columns are found regardless of case.
    const int weight = report.columnIndex(u"peso"_s);
    const int kind = report.columnIndex(u"DESCRICAO"_s);
    const int slaughterDate = report.columnIndex(u"DATA_ABATE"_s);
    const int sequence = report.columnIndex(u"SEQUENCIA_ABATE"_s);
    ASSERT_GE(weight, 0);
    EXPECT_EQ(report.columnIndex(u"NO_SUCH_COLUMN"_s), -1);
    // An index past the last column reads as null instead of failing.
    EXPECT_TRUE(report.value(99).isNull());

    const int side = report.columnIndex(u"BANDA"_s);
    const int chamber = report.columnIndex(u"DESCRICAO_CAMARA"_s);
    int rows = 0;
    for (bool more = report.first(); more; more = report.next()) {
        ++rows;
        // The pipeline moves the data set's own cursor, which the band events read.
        EXPECT_EQ(report.value(weight).toDouble(),
                  data.cds_Relatorio().fieldByName(u"PESO"_s).asFloat());
        // Texts that repeat, change and come back are each row's own.
        for (const int column : {kind, side, chamber}) {
            // The same index is used on both sides, so the pipeline must number its columns as the
            // data set does its fields.
            const Field& field = data.cds_Relatorio().field(column);
            EXPECT_EQ(report.value(column).isNull(), field.isNull()) << rows;
            EXPECT_EQ(report.value(column).text(), field.asString()) << rows;
        }
    }
    // Of the eight base weighings, 905 was slaughtered on the 13th and 908 belongs to company 2,
    // which leaves six.
    EXPECT_EQ(rows, 6);

    // The loop ended past the last row, so the pipeline is rewound. The first row is weighing 902:
    // weight 102, a fore quarter, slaughter sequence 2.
    ASSERT_TRUE(report.first());
    EXPECT_EQ(report.value(weight).type(), ReportValue::Type::Float);
    EXPECT_EQ(report.value(weight).toDouble(), 102.0);
    EXPECT_EQ(report.value(kind).type(), ReportValue::Type::Text);
    EXPECT_EQ(report.value(kind).text(), u"DIANTEIRO"_s);
    EXPECT_EQ(report.value(slaughterDate).type(), ReportValue::Type::DateAndTime);
    EXPECT_EQ(report.value(slaughterDate).toDouble(), encodeDateTime(2024, 3, 14));
    EXPECT_EQ(report.value(sequence).type(), ReportValue::Type::Integer);
    EXPECT_EQ(report.value(sequence).toInteger(), 2);
    // Moving the data set is enough to change what the pipeline reads, because both share one
    // cursor.
    data.cds_Relatorio().setRecNo(5); // the entry lot's piece has no slaughter sequence
    EXPECT_TRUE(report.value(sequence).isNull());
}

// Runs the test once for each fixture target, with targetName supplying the suffix that tells the
// engines apart.
INSTANTIATE_TEST_SUITE_P(PlantDatabases, DataSetPipelineOnReport,
                         testing::ValuesIn(plantFixtureTargets()), targetName);

} // namespace

} // namespace korva::test
