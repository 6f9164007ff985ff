// The report's rows exported while a preview may still be generating from them: every row goes
// out, and the data sets' cursors are left where the generation had them.
#include "reports/mapeamento_desossa/ReportTable.h"

#include "PlantFixture.h"
#include "platform/data/DataSet.h"
#include "reports/mapeamento_desossa/MapeamentoDesossaData.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

class ReportTable : public PlantFixtureTest {};

TEST_P(ReportTable, ExportWritesEveryRowAndLeavesTheCursorsWhereTheyWere) {
    ReportChoices choices;
    choices.slaughterDate = encodeDateTime(2024, 3, 14, 0, 0, 0);
    choices.lineKey = 10;
    choices.lineCompany = 1;
    MapeamentoDesossaData data(database->connection());
    data.run(choices);
    DataSet& rows = data.cds_Relatorio();
    ASSERT_GE(rows.recordCount(), 3);
    QTemporaryDir folder;

    // A generation in the middle of the rows.
    rows.setRecNo(2);
    const QString csv = folder.filePath(u"rows.csv"_s);
    EXPECT_EQ(exportMapeamento(data, choices, ChamberDisplay::Code, {}, csv), rows.recordCount());
    EXPECT_EQ(rows.recNo(), 2);
    EXPECT_FALSE(rows.eof());

    // One past the last row, in the legend's rows: the workbook re-opens the legend.
    rows.last();
    rows.next();
    ASSERT_TRUE(rows.eof());
    data.openLegend(choices);
    DataSet& legend = data.cdsLegenda();
    ASSERT_GE(legend.recordCount(), 2);
    legend.setRecNo(2);
    const QString xlsx = folder.filePath(u"rows.xlsx"_s);
    EXPECT_EQ(exportMapeamento(data, choices, ChamberDisplay::Description, {}, xlsx),
              rows.recordCount());
    EXPECT_TRUE(rows.eof());
    EXPECT_EQ(rows.recNo(), rows.recordCount());
    EXPECT_EQ(legend.recNo(), 2);
    EXPECT_TRUE(QFile::exists(xlsx));
}

INSTANTIATE_TEST_SUITE_P(PlantDatabases, ReportTable, testing::ValuesIn(plantFixtureTargets()),
                         targetName);

} // namespace

} // namespace korva::test
