// The data export read back: the workbook's typed rows, its totals as formulas with their values
// and its legend sheet; the CSV file's quoting, separator and numbers; what is refused.
#include "platform/reporting/export/TableExport.h"

#include "SpreadsheetFile.h"
#include "platform/core/FormatSettings.h"
#include "platform/reporting/engine/MemoryPipeline.h"
#include "platform/reporting/export/CsvTableWriter.h"
#include "platform/reporting/template/ReportError.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::test;

namespace {

// Holds both separators the CSV test uses, the quote character and a line break, so each of them
// must survive inside a single field.
const QString kAwkward = u"ponto;e vírgula, \"aspas\"\nquebra"_s;

/// Two days; the first has two OPs, the first of them two rows.
MemoryPipeline pieces() {
    const auto day = [](double value) { return ReportValue::fromDateTime(value); };
    const auto integer = [](std::int64_t value) { return ReportValue::fromInteger(value); };
    const auto real = [](double value) { return ReportValue::fromFloat(value); };
    const auto text = [](const QString& value) { return ReportValue::fromText(value); };
    // OP 10 comes back on the second day, so a group has to break when an outer group changes even
    // though its own value matches an earlier one. The last row has a null name, a time of day
    // (the .5 is noon) and a weight whose third decimal shows rounding.
    return MemoryPipeline(
        {u"DAY"_s, u"KIND"_s, u"OP"_s, u"NAME"_s, u"WEIGHT"_s},
        {{day(45000.0), text(u"TRASEIRO"_s), integer(10), text(u"simples"_s), real(1.5)},
         {day(45000.0), text(u"TRASEIRO"_s), integer(10), text(kAwkward), real(2.25)},
         {day(45000.0), text(u"TRASEIRO"_s), integer(11), text(u"x"_s), real(3.0)},
         {day(45001.5), text(u"DIANTEIRO"_s), integer(10), {}, real(-4.125)}});
}

// Columns, groups and totals refer to the pipeline's columns by name, and groups run from the
// outermost to the innermost. The KIND group has an empty caption, which keeps its total row out
// of the totals sheet.
TableLayout layout() {
    TableLayout layout;
    layout.title = u"Mapa"_s;
    layout.subject = u"Linha: 1; Data: 15/03/2023"_s;
    layout.rows = {u"Dados"_s,
                   {{u"Dia"_s, u"DAY"_s, CellKind::Date},
                    {u"Tipo"_s, u"KIND"_s},
                    {u"OP"_s, u"OP"_s, CellKind::Number, 0},
                    {u"Nome"_s, u"NAME"_s},
                    {u"Peso (kg)"_s, u"WEIGHT"_s, CellKind::Number, 2}}};
    layout.groups = {{u"DAY"_s, u"Total Dia"_s}, {u"KIND"_s, QString()}, {u"OP"_s, u"Total OP"_s}};
    layout.totals = {{u"Peças"_s, TableTotal::Kind::Count, QString(), 0},
                     {u"Peso (kg)"_s, TableTotal::Kind::Sum, u"WEIGHT"_s, 2}};
    layout.totalsSheet = u"Totais"_s;
    layout.grandTotalCaption = u"Total Geral"_s;
    layout.extra = {u"Legenda"_s,
                    {{u"Classe"_s, u"CLASS"_s}, {u"Peças"_s, u"COUNT"_s, CellKind::Number, 0}}};
    return layout;
}

QStringList texts(const std::vector<SheetCell>& row) {
    QStringList texts;
    for (const SheetCell& cell : row)
        texts << cell.text;
    return texts;
}

class TableExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set again before each test because the format settings are shared by the whole module
        // and the CSV test replaces them.
        moduleFormatSettings() = FormatSettings::brazilian();
        if (QStandardPaths::findExecutable(u"unzip"_s).isEmpty())
            GTEST_SKIP() << "unzip is not installed";
    }

    QString path(const QString& name) const { return m_folder.filePath(name); }

    /// The fixture's workbook, with a legend of two rows.
    QString workbook() {
        MemoryPipeline rows = pieces();
        MemoryPipeline legend({u"CLASS"_s, u"COUNT"_s},
                              {{ReportValue::fromText(u"Europa"_s), ReportValue::fromInteger(3)},
                               {ReportValue::fromText(u"China"_s), ReportValue::fromInteger(1)}});
        const QString file = path(u"mapa.xlsx"_s);
        // The result counts data rows only: four pieces, without the header or the two legend
        // rows.
        EXPECT_EQ(exportTable(layout(), rows, &legend, file), 4);
        return file;
    }

    QTemporaryDir m_folder;
};

TEST_F(TableExportTest, WorkbookRowsAreTypedUnderAFrozenFilteredFittedHeader) {
    const XlsxSheet sheet = readXlsxSheet(workbook(), 1);
    // One header and four data rows. Sheets are asked for by number from 1, but rows and cells
    // count from 0, so cell(2, 3) is the name in the second data row.
    ASSERT_EQ(sheet.rows.size(), 5u);
    EXPECT_EQ(texts(sheet.rows[0]),
              (QStringList{u"Dia"_s, u"Tipo"_s, u"OP"_s, u"Nome"_s, u"Peso (kg)"_s}));
    EXPECT_EQ(sheet.frozenAt, u"A2"_s);
    EXPECT_EQ(sheet.autoFilter, u"A1:E5"_s);

    // Dates and numbers are numbers (the date as its day count), texts are texts.
    const std::vector<SheetCell>& first = sheet.rows[1];
    // The weight reads 1.5 with a point although the Brazilian settings are active: the workbook
    // stores plain numbers, and the locale's separators stay out of it.
    EXPECT_EQ(texts(first),
              (QStringList{u"45000"_s, u"TRASEIRO"_s, u"10"_s, u"simples"_s, u"1.5"_s}));
    EXPECT_TRUE(first[0].number && first[2].number && first[4].number);
    EXPECT_FALSE(first[1].number || first[3].number);
    EXPECT_EQ(sheet.cell(2, 3).text, kAwkward);
    EXPECT_EQ(sheet.cell(4, 0).text, u"45001.5"_s);
    EXPECT_EQ(sheet.cell(4, 3).text, QString()); // null stays empty

    // Fitted: the long text's column is wider than the short caption's.
    ASSERT_EQ(sheet.widths.size(), 5u);
    // Column 3 holds the long awkward name and column 2 nothing longer than two characters.
    EXPECT_GT(sheet.widths[3], sheet.widths[2]);
}

TEST_F(TableExportTest, TotalsSheetHoldsEachGroupsFormulasWithTheirValues) {
    const XlsxSheet totals = readXlsxSheet(workbook(), 2);
    // A header, three OP totals, two day totals and the grand total.
    ASSERT_EQ(totals.rows.size(), 7u);
    EXPECT_EQ(texts(totals.rows[0]),
              (QStringList{u"Total"_s, u"Dia"_s, u"Tipo"_s, u"OP"_s, u"Peças"_s, u"Peso (kg)"_s}));
    // As a report prints its footers: innermost first, the quarter kind without a total.
    const QStringList expected[] = {
        {u"Total OP"_s, u"45000"_s, u"TRASEIRO"_s, u"10"_s, u"2"_s, u"3.75"_s},
        {u"Total OP"_s, u"45000"_s, u"TRASEIRO"_s, u"11"_s, u"1"_s, u"3"_s},
        {u"Total Dia"_s, u"45000"_s, QString(), QString(), u"3"_s, u"6.75"_s},
        {u"Total OP"_s, u"45001.5"_s, u"DIANTEIRO"_s, u"10"_s, u"1"_s, u"-4.125"_s},
        {u"Total Dia"_s, u"45001.5"_s, QString(), QString(), u"1"_s, u"-4.125"_s},
        {u"Total Geral"_s, QString(), QString(), QString(), u"4"_s, u"2.625"_s},
    };
    for (std::size_t row = 0; row < std::size(expected); ++row) {
        QStringList got = texts(totals.rows[row + 1]);
        // A row may be read back without its trailing empty cells, so it is padded to the expected
        // length. A row that is too long still fails the comparison.
        while (got.size() < expected[row].size())
            got << QString();
        EXPECT_EQ(got, expected[row]) << "totals row " << row + 1;
    }
    // Ranges count sheet rows from 1 with the header in row 1, so the two rows of the first OP are
    // 2 to 3 and all four are 2 to 5. The count measures the height of its range in column A; the
    // sum uses E, the fifth column, where the weight is.
    EXPECT_EQ(totals.cell(1, 4).formula, u"ROWS('Dados'!$A$2:$A$3)"_s);
    EXPECT_EQ(totals.cell(1, 5).formula, u"SUM('Dados'!$E$2:$E$3)"_s);
    EXPECT_EQ(totals.cell(6, 5).formula, u"SUM('Dados'!$E$2:$E$5)"_s);
}

TEST_F(TableExportTest, LegendIsTheThirdSheetAndTheWorkbookCarriesTitleAndSubject) {
    const QString file = workbook();
    const XlsxSheet legend = readXlsxSheet(file, 3);
    ASSERT_EQ(legend.rows.size(), 3u);
    EXPECT_EQ(texts(legend.rows[1]), (QStringList{u"Europa"_s, u"3"_s}));
    const QString names = zipEntry(file, u"xl/workbook.xml"_s);
    EXPECT_TRUE(names.contains(u"name=\"Dados\""_s) && names.contains(u"name=\"Totais\""_s) &&
                names.contains(u"name=\"Legenda\""_s))
        << names.toStdString();
    const QString core = zipEntry(file, u"docProps/core.xml"_s);
    EXPECT_TRUE(core.contains(u"<dc:title>Mapa</dc:title>"_s)) << core.toStdString();
    EXPECT_TRUE(core.contains(u"<dc:subject>Linha: 1; Data: 15/03/2023</dc:subject>"_s));
}

TEST_F(TableExportTest, CsvKeepsEveryTextAndWritesNumbersInTheLocalesFormat) {
    struct Case {
        FormatSettings settings;
        QChar separator;
        QString weight;
        QString negative;
    };
    // With a decimal comma the fields are parted by semicolons; with a decimal point the comma is
    // free to part them. The loop runs the same rows through both.
    FormatSettings point = FormatSettings::brazilian();
    point.decimalSeparator = u'.';
    point.thousandSeparator = u',';
    for (const Case& test : {Case{FormatSettings::brazilian(), u';', u"2,25"_s, u"-4,13"_s},
                             Case{point, u',', u"2.25"_s, u"-4.13"_s}}) {
        moduleFormatSettings() = test.settings;
        MemoryPipeline rows = pieces();
        // Both rounds write to the same name, so the second export also has to replace an existing
        // file.
        const QString file = path(u"mapa.csv"_s);
        ASSERT_EQ(exportTable(layout(), rows, nullptr, file), 4);
        bool mark = false;
        const std::vector<QStringList> records = readCsv(file, test.separator, &mark);
        EXPECT_TRUE(mark);
        ASSERT_EQ(records.size(), 5u);
        EXPECT_EQ(records[0],
                  (QStringList{u"Dia"_s, u"Tipo"_s, u"OP"_s, u"Nome"_s, u"Peso (kg)"_s}));
        // Day 45000 has no time part and is written as a bare date. The awkward name comes back
        // whole, its line break included, so the file still counts five records.
        EXPECT_EQ(records[2],
                  (QStringList{u"15/03/2023"_s, u"TRASEIRO"_s, u"10"_s, kAwkward, test.weight}));
        // Day 45001.5 is written with its time, 12:00:00. The null name is an empty field, and
        // -4.125 is rounded to two decimals, away from zero, as -4.13.
        EXPECT_EQ(records[4], (QStringList{u"16/03/2023 12:00:00"_s, u"DIANTEIRO"_s, u"10"_s,
                                           QString(), test.negative}));
    }
}

TEST_F(TableExportTest, AMissingColumnOrFolderIsRefusedAndLeavesNoFile) {
    TableLayout wrong = layout();
    // The pipeline has no LOTE column, so the layout asks for something the rows cannot give.
    wrong.rows.columns.push_back({u"Lote"_s, u"LOTE"_s});
    for (const QString& name : {u"mapa.xlsx"_s, u"mapa.csv"_s}) {
        MemoryPipeline rows = pieces();
        EXPECT_THROW(exportTable(wrong, rows, nullptr, path(name)), ReportError)
            << name.toStdString();
        // Each export gets its own pipeline, so the second refusal comes from the missing folder
        // and cannot depend on rows the first attempt has read.
        MemoryPipeline again = pieces();
        EXPECT_THROW(exportTable(layout(), again, nullptr, path(u"no-folder/"_s + name)),
                     ReportError);
    }
    // Neither format may leave an empty or half-written file behind after the refusals above.
    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
    MemoryPipeline rows = pieces();
    // The ending of the file name chooses the format, and one without a writer is refused even
    // when layout and folder are good.
    EXPECT_THROW(exportTable(layout(), rows, nullptr, path(u"mapa.ods"_s)), ReportError);
}

} // namespace
