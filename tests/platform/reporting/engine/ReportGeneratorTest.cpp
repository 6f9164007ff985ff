/*
 * Runs the report generator over JSON templates and in-memory rows and checks the pages it
 * returns. A test typically loads a template, lets a callback adjust the design, connects
 * pipelines by name, calls generate, and compares the texts of a page or positions in millimetres.
 * The expected lists rest on the layout of the grouped fixture, where seven 5 mm bands fit on a
 * page; a taller paper size takes page overflow out of the picture. The tests share the
 * module-wide format settings, which are assigned before each one. Pipelines are handed over by
 * address and must live until the run ends.
 */
#include "ReportFixtures.h"
#include "ReportPages.h"
#include "platform/core/FormatSettings.h"
#include "platform/reporting/page/PageDump.h"
#include "platform/reporting/template/ReportError.h"
#include "platform/reporting/template/TemplateLoader.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace korva;
using namespace korva::test;

namespace {

class ReportGeneratorTest : public ::testing::Test {
protected:
    // Expected numbers depend on this: 1000.25 prints as 1.000,25.
    void SetUp() override { moduleFormatSettings() = FormatSettings::brazilian(); }

    static QStringList texts(std::initializer_list<const char*> list) {
        QStringList result;
        for (const char* text : list)
            result.append(QString::fromUtf8(text));
        return result;
    }
};

// At 250 mm high, one page takes all the bands of the tests that use this, so a page break there
// can only come from a group's own settings.
void tallPaper(ReportDesign& design) {
    design.settings.paperMm = QSizeF(100, 250);
}

// When A changes, the inner group closes first, so Total B prints before Total A. The sum for a1
// is 3.50 + 1000.25 = 1003.75. The missing value of n5 prints no text at all, which is why Total B
// follows n5 directly.
TEST_F(ReportGeneratorTest, GroupBreaksPrintHeadersFootersAndTotalsAtEveryLevel) {
    ReportInstance report(loadFixture(u"grouped.json"_s, tallPaper));
    MemoryPipeline rows = groupedRows({{"a1", "b1", "n1", 1.5},
                                       {"a1", "b1", "n2", 2.0},
                                       {"a1", "b2", "n3", 1000.25},
                                       {"a2", "b3", "n4", -3.0},
                                       {"a2", "b3", "n5", std::nullopt}});
    report.setPipeline(u"rows"_s, &rows);

    const std::vector<Page> pages = generate(report);

    ASSERT_EQ(pages.size(), 1u);
    // Single-row groups (b2) still get their footer; a null adds nothing to a sum but counts.
    EXPECT_EQ(pageTexts(pages[0]),
              texts({"Header", "Page 1",   "A:",       "a1",       "B:",    "b1",       "n1",
                     "1,50",   "n2",       "2,00",     "Total B",  "2",     "3,50",     "B:",
                     "b2",     "n3",       "1.000,25", "Total B",  "1",     "1.000,25", "Total A",
                     "3",      "1.003,75", "A:",       "a2",       "B:",    "b3",       "n4",
                     "-3,00",  "n5",       "Total B",  "2",        "-3,00", "Total A",  "2",
                     "-3,00",  "Total",    "5",        "1.000,75", "Page 1"}));
}

TEST_F(ReportGeneratorTest, OpenGroupHeadersPrintAgainBelowThePageHeaderOfAContinuationPage) {
    ReportInstance report(loadFixture(u"grouped.json"_s));
    // Two headers and five rows fill the seven bands of page 1. Page 2 takes two reprinted
    // headers, three rows and two footers, again seven, which pushes the summary to page 3.
    MemoryPipeline rows = groupedRows({{"a1", "b1", "n1", 1},
                                       {"a1", "b1", "n2", 1},
                                       {"a1", "b1", "n3", 1},
                                       {"a1", "b1", "n4", 1},
                                       {"a1", "b1", "n5", 1},
                                       {"a1", "b1", "n6", 1},
                                       {"a1", "b1", "n7", 1},
                                       {"a1", "b1", "n8", 1}});
    report.setPipeline(u"rows"_s, &rows);

    const std::vector<Page> pages = generate(report);

    // The body holds seven 5 mm bands between the 8 mm header and the 5 mm footer.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pageTexts(pages[1]),
              texts({"Header", "Page 2", "A:", "a1", "B:", "b1", "n6", "1,00", "n7", "1,00", "n8",
                     "1,00", "Total B", "8", "8,00", "Total A", "8", "8,00", "Page 2"}));
    // The 5 mm margin and the 8 mm page header put the first body band at 13 mm.
    EXPECT_DOUBLE_EQ(findText(pages[1], u"A:"_s)->box.top(), 13.0);
    // The summary moves to a page of its own; no group is open there.
    EXPECT_EQ(pageTexts(pages[2]), texts({"Header", "Page 3", "Total", "8", "8,00", "Page 3"}));
}

TEST_F(ReportGeneratorTest, AFooterMovedToANewPageBringsItsGroupHeader) {
    ReportInstance report(loadFixture(
        u"grouped.json"_s, [](ReportDesign& design) { design.groups[1].reprintHeader = false; }));
    // Two headers and five rows fill page 1 exactly, so the first band of page 2 that is not a
    // header is the footer of b1.
    MemoryPipeline rows = groupedRows({{"a1", "b1", "n1", 1},
                                       {"a1", "b1", "n2", 1},
                                       {"a1", "b1", "n3", 1},
                                       {"a1", "b1", "n4", 1},
                                       {"a1", "b1", "n5", 1}});
    report.setPipeline(u"rows"_s, &rows);

    const std::vector<Page> pages = generate(report);

    ASSERT_EQ(pages.size(), 2u);
    // The header of B prints here although its reprinting is switched off, because the footer
    // would otherwise stand on the page without the value it belongs to.
    EXPECT_EQ(pageTexts(pages[1]).mid(0, 9),
              texts({"Header", "Page 2", "A:", "a1", "B:", "b1", "Total B", "5", "5,00"}));
}

TEST_F(ReportGeneratorTest, AGroupKeptTogetherMovesWholeToTheNextPage) {
    ReportInstance report(loadFixture(
        u"grouped.json"_s, [](ReportDesign& design) { design.groups[1].keepTogether = true; }));
    // On page 1 the header of A and the header, two rows and footer of b1 use five of the seven
    // bands.
    MemoryPipeline rows = groupedRows({{"a1", "b1", "n1", 1},
                                       {"a1", "b1", "n2", 1},
                                       {"a1", "b2", "n3", 1},
                                       {"a1", "b2", "n4", 1},
                                       {"a1", "b2", "n5", 1},
                                       {"a2", "b3", "n6", 1}});
    report.setPipeline(u"rows"_s, &rows);

    const std::vector<Page> pages = generate(report);

    // b2 needs five bands where two are left: it starts page 2, under the reprinted A header.
    ASSERT_GE(pages.size(), 2u);
    EXPECT_FALSE(pageTexts(pages[0]).contains(u"b2"_s));
    EXPECT_EQ(pageTexts(pages[1]).mid(0, 7),
              texts({"Header", "Page 2", "A:", "a1", "B:", "b2", "n3"}));
    // Every row still prints once, the rows read ahead included.
    int details = 0;
    // Whether b2 fits is known only after its rows have been read, so they must be held back and
    // printed later. A lost or repeated row would change this count.
    for (const Page& page : pages)
        details += static_cast<int>(pageTexts(page).filter(QRegularExpression(u"^n\\d$"_s)).size());
    EXPECT_EQ(details, 6);
}

TEST_F(ReportGeneratorTest, NewPageGroupsStartEachValueOnANewPageAndPageNumbersRunOn) {
    ReportInstance report(loadFixture(u"grouped.json"_s, [](ReportDesign& design) {
        tallPaper(design);
        design.groups[0].newPage = true;
    }));
    // B stays b1 throughout, so the breaks come from A alone. The first value starts on page 1,
    // with no empty page ahead of it.
    MemoryPipeline rows = groupedRows({{"a1", "b1", "n1", 1},
                                       {"a1", "b1", "n2", 1},
                                       {"a2", "b1", "n3", 1},
                                       {"a3", "b1", "n4", 1}});
    report.setPipeline(u"rows"_s, &rows);

    const std::vector<Page> pages = generate(report);

    ASSERT_EQ(pages.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const QStringList page = pageTexts(pages[static_cast<std::size_t>(i)]);
        const QString number = u"Page %1"_s.arg(i + 1);
        EXPECT_EQ(page.mid(0, 4), (QStringList{u"Header"_s, number, u"A:"_s, u"a%1"_s.arg(i + 1)}));
        EXPECT_EQ(page.last(), number);
    }
    // The summary follows the last group on its page and does not start one of its own.
    EXPECT_TRUE(pageTexts(pages[2]).contains(u"Total"_s));
}

TEST_F(ReportGeneratorTest, AGroupThatResetsPageNumbersStartsEachValueAtPageOne) {
    ReportInstance report(loadFixture(u"grouped.json"_s, [](ReportDesign& design) {
        tallPaper(design);
        // The newPage setting stays off, so the reset alone must also start a page; otherwise the
        // tall paper would hold all three groups together.
        design.groups[0].resetPageNumber = true;
    }));
    MemoryPipeline rows =
        groupedRows({{"a1", "b1", "n1", 1}, {"a2", "b1", "n2", 1}, {"a3", "b1", "n3", 1}});
    report.setPipeline(u"rows"_s, &rows);

    const std::vector<Page> pages = generate(report);

    ASSERT_EQ(pages.size(), 3u);
    for (const Page& page : pages) {
        EXPECT_EQ(page.number(), 1);
        EXPECT_EQ(pageTexts(page).at(1), u"Page 1"_s);
    }
}

TEST_F(ReportGeneratorTest, PageDumpShowsTheLayoutInMillimetresBeneathTheTexts) {
    // The shape and the line are declared after the label yet come first in the dump, because
    // texts lie on top. Boxes are relative to the band, so the 5 mm margin is added: the line at x
    // 30 prints at 35 and runs from y 5 to 5 + 7 = 12.
    const QByteArray json = R"({"pipeline": "rows", "settings": {"paper": [100, 60], "margins": 5},
        "bands": {"title": {"height": 7, "elements": [
            {"kind": "label", "caption": "Peso", "align": "right", "box": [50, 1, 20, 4]},
            {"kind": "shape", "fill": "#eeeeee", "border": "none", "box": [0, 0, 90, 7]},
            {"kind": "line", "edge": "left", "box": [30, 0, 10, 7]},
            {"kind": "dataText", "column": "V", "format": "#,0.00;-#,0.00", "align": "right",
             "box": [50, 1, 20, 4]}]}}})";
    ReportInstance report(TemplateLoader::loadFromData(json, fixture(u"inline.json"_s)));
    // The data column sits in the title band, which shows the value of the first row: 1234.5
    // becomes 1.234,50.
    MemoryPipeline rows = groupedRows({{"a", "b", "n", 1234.5}});
    report.setPipeline(u"rows"_s, &rows);

    EXPECT_EQ(dumpPage(generate(report)[0]),
              u"rect 5.00 5.00 90.00 7.00 fill=#eeeeee stroke=none\n"
              "line 35.00 5.00 35.00 12.00 pen=0.26\n"
              "text 55.00 6.00 20.00 4.00 right \"Peso\" Arial 8\n"
              "text 55.00 6.00 20.00 4.00 right \"1.234,50\" Arial 8"_s);
}

TEST_F(ReportGeneratorTest, HiddenGroupBandsPrintNothingWhileTheirTotalsStillReset) {
    ReportInstance report(loadFixture(u"grouped.json"_s, [](ReportDesign& design) {
        tallPaper(design);
        // This total prints in the footer of A but restarts with each value of B, so it reveals
        // whether B still resets its totals while its own bands are hidden.
        ElementDesign countSinceB;
        countSinceB.kind = ElementKind::Total;
        countSinceB.column = u"N"_s;
        countSinceB.resetGroup = u"B"_s;
        countSinceB.box = QRectF(45, 0, 10, 4);
        design.groups[0].footer.elements.push_back(countSinceB);
    }));
    report.band(u"headerB"_s).setVisible(false);
    report.band(u"footerB"_s).setVisible(false);
    MemoryPipeline rows =
        groupedRows({{"a1", "b1", "n1", 1}, {"a1", "b2", "n2", 2}, {"a1", "b2", "n3", 4}});
    report.setPipeline(u"rows"_s, &rows);

    const std::vector<Page> pages = generate(report);

    ASSERT_EQ(pages.size(), 1u);
    // The 2 after 7,00 counts n2 and n3, the rows since b2 began. Without the reset it would be 3.
    EXPECT_EQ(pageTexts(pages[0]),
              texts({"Header", "Page 1", "A:", "a1", "n1", "1,00", "n2", "2,00", "n3", "4,00",
                     "Total A", "3", "7,00", "2", "Total", "3", "7,00", "Page 1"}));
}

/// A page's outline entries as "level:text@y" (y in mm).
QStringList outlineOf(const Page& page) {
    QStringList entries;
    for (const OutlineEntry& entry : page.outline())
        entries.append(u"%1:%2@%3"_s.arg(entry.level).arg(entry.text).arg(toMillimetres(entry.y)));
    return entries;
}

TEST_F(ReportGeneratorTest, EachNewGroupValueIsAnOutlineEntryWhereItsHeaderPrints) {
    ReportInstance report(loadFixture(u"grouped.json"_s));
    // The headers of a1 and b1, four rows and the footer of b1 fill page 1, so b2 has to start on
    // page 2.
    MemoryPipeline rows = groupedRows({{"a1", "b1", "n1", 1},
                                       {"a1", "b1", "n2", 1},
                                       {"a1", "b1", "n3", 1},
                                       {"a1", "b1", "n4", 1},
                                       {"a1", "b2", "n5", 1},
                                       {"a2", "b3", "n6", 1}});
    report.setPipeline(u"rows"_s, &rows);

    const std::vector<Page> pages = generate(report);

    // The body starts at 13 mm (5 mm margin, 8 mm page header); bands are 5 mm. Page 2 reprints
    // a1's header above b2's: a reprint is no entry. a2's headers and first row do not fit
    // below the footers on page 2 and move to page 3.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(outlineOf(pages[0]), texts({"0:Grupo a1@13", "1:b1@18"}));
    EXPECT_EQ(outlineOf(pages[1]), texts({"1:b2@18"}));
    EXPECT_EQ(outlineOf(pages[2]), texts({"0:Grupo a2@13", "1:b3@18"}));
    for (const Page& page : pages) {
        for (const OutlineEntry& entry : page.outline()) {
            // A caption such as Grupo a1 ends in the group value. Taking the last word yields a1,
            // and an entry without a space, such as b1, is returned unchanged.
            const QString value = entry.text.section(u' ', -1);
            const auto header = findText(page, value);
            ASSERT_TRUE(header) << value.toStdString();
            // Outline positions are kept in hundredths of a millimetre, so the header's position
            // is converted to the same unit and can be compared exactly.
            EXPECT_EQ(toHundredthsOfMm(header->box.top()), entry.y) << value.toStdString();
        }
    }
}

TEST_F(ReportGeneratorTest, AHiddenHeaderStillMarksWhereItsGroupStarts) {
    ReportInstance report(loadFixture(u"grouped.json"_s, [](ReportDesign& design) {
        tallPaper(design);
        design.groups[0].header.visible = false;
        // With the caption cleared, an entry consists of the bare value, a1 instead of Grupo a1.
        design.groups[0].outline->caption.clear();
        design.groups[1].outline.reset();
    }));
    MemoryPipeline rows = groupedRows({{"a1", "b1", "n1", 1}, {"a2", "b2", "n2", 1}});
    report.setPipeline(u"rows"_s, &rows);

    const std::vector<Page> pages = generate(report);

    ASSERT_EQ(pages.size(), 1u);
    // Where the first band of the group, b's header, prints; the groups without an outline
    // leave none.
    EXPECT_EQ(outlineOf(pages[0]), texts({"0:a1@13", "0:a2@33"}));
    EXPECT_DOUBLE_EQ(findText(pages[0], u"b2"_s)->box.top(), 33.0);
}

TEST_F(ReportGeneratorTest, EmptyPipelineGivesOneBlankPage) {
    ReportInstance report(loadFixture(u"grouped.json"_s));
    MemoryPipeline rows = groupedRows({});
    report.setPipeline(u"rows"_s, &rows);
    int reportEvents = 0;
    // The report's own event must run once even though there are no rows and nothing prints, not
    // even the page header.
    report.setBeforePrint([&](ReportInstance&) { ++reportEvents; });

    const std::vector<Page> pages = generate(report);

    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].isEmpty());
    EXPECT_EQ(pages[0].number(), 1);
    EXPECT_EQ(reportEvents, 1);
}

TEST_F(ReportGeneratorTest, EventsChangeTheLiveInstanceOnlyAndRunBeforeTheirBand) {
    // Both instances are built from this one design, so a change leaking out of the first run
    // would show up in the second.
    const auto design = loadFixture(u"grouped.json"_s);
    ReportInstance report(design);
    // Five rows and two headers fill page 1; the sixth row is what makes the second page, and with
    // it a second header event.
    MemoryPipeline rows = groupedRows({{"a1", "b1", "n1", 1},
                                       {"a1", "b1", "n2", 1},
                                       {"a1", "b1", "n3", 1},
                                       {"a1", "b1", "n4", 1},
                                       {"a1", "b1", "n5", 1},
                                       {"a1", "b1", "n6", 1}});
    report.setPipeline(u"rows"_s, &rows);
    int headers = 0;
    // Runs once for each page header, before it prints. The first call makes the counter 1 and
    // keeps the page number visible; the call for page 2 hides it.
    report.band(u"pageHeader"_s).setBeforePrint([&](ReportBand&) {
        report.element(u"headerLabel"_s).setCaption(u"Header #%1"_s.arg(++headers));
        report.element(u"pageNumber"_s).setVisible(headers == 1);
    });

    const std::vector<Page> pages = generate(report);

    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pageTexts(pages[0]).first(), u"Header #1"_s);
    EXPECT_EQ(pageTexts(pages[1]).first(), u"Header #2"_s);
    // The footer follows the visibility its page's header event set.
    EXPECT_EQ(pageTexts(pages[0]).count(u"Page 1"_s), 2);
    // A page normally shows its number twice. Only the named element is hidden, so one of the two
    // remains.
    EXPECT_EQ(pageTexts(pages[1]).count(u"Page 2"_s), 1);

    // The design keeps its captions; a second instance of it prints as designed.
    EXPECT_EQ(design->pageHeader->elements[1].caption, u"Header"_s);
    ReportInstance fresh(design);
    // The rows have been read to the end once already. The second run has to read them from the
    // start again, since a run without rows would give a blank page with no header.
    fresh.setPipeline(u"rows"_s, &rows);
    EXPECT_EQ(pageTexts(generate(fresh)[0]).first(), u"Header"_s);
}

// One run of the legend test: the rows that the summary event loads, how many pages result, and
// the texts of the last page in order.
struct LegendCase {
    const char* name;
    std::vector<std::pair<const char*, int>> legendRows;
    std::size_t pages;
    QStringList lastPage;
};

// GoogleTest finds this function through the type's namespace and prints the case name in a
// failure instead of the raw bytes of the struct.
void PrintTo(const LegendCase& c, std::ostream* out) {
    *out << c.name;
}

// Deriving from ReportGeneratorTest gives the parameterized cases the same number formats and the
// texts helper.
class SubReportTest : public ReportGeneratorTest,
                      public ::testing::WithParamInterface<LegendCase> {};

TEST_P(SubReportTest, SummaryEventShowsTheLegendWhichMovesWholeWhenItDoesNotFit) {
    ReportInstance report(loadFixture(u"with-legend.json"_s));
    MemoryPipeline rows = groupedRows({{"a1", "b1", "n1", 5}});
    // The legend starts out empty and gets its rows during the run, so the sub-report must read
    // this pipeline after the summary's event and not when the run starts.
    MemoryPipeline legend({u"K"_s, u"Q"_s});
    report.setPipeline(u"rows"_s, &rows);
    report.setPipeline(u"legend"_s, &legend);
    // Clearing before filling keeps the rows from being added twice should the event run again.
    // The lambda refers to local objects, so it must not be called after the test body ends.
    report.band(u"summary"_s).setBeforePrint([&](ReportBand&) {
        // As a report does: query the legend again, show it only when it has rows.
        legend.clear();
        for (const auto& [key, quantity] : GetParam().legendRows)
            legend.addRow({ReportValue::fromText(QString::fromUtf8(key)),
                           ReportValue::fromInteger(quantity)});
        // Visibility is settled before the summary is laid out, so an empty legend takes no space
        // and causes no second page.
        report.element(u"legend"_s).setVisible(legend.rowCount() > 0);
    });

    const std::vector<Page> pages = generate(report);

    ASSERT_EQ(pages.size(), GetParam().pages);
    EXPECT_EQ(pageTexts(pages.back()), GetParam().lastPage);
    if (pages.size() == 2) {
        // The static part of the summary stays on page 1; the legend starts below the header.
        EXPECT_TRUE(pageTexts(pages[0]).contains(u"Total"_s));
        EXPECT_DOUBLE_EQ(findText(pages[1], u"Legend"_s)->box.top(), 13.0);
        EXPECT_DOUBLE_EQ(findText(pages[1], u"3"_s)->box.left(), 45.0);
    }
}

// In the first case k2 has quantity 0 and prints no number, while the legend's total is 3 + 0 + 2
// = 5. Page 2 shows no group headers, because both groups were closed before the summary. The
// names given to the cases become part of the test names, so they use only letters and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Legend, SubReportTest,
    ::testing::Values(LegendCase{"rows_move_to_next_page",
                                 {{"k1", 3}, {"k2", 0}, {"k3", 2}},
                                 2,
                                 {u"Header"_s, u"Page 2"_s, u"Legend"_s, u"k1"_s, u"3"_s, u"k2"_s,
                                  u"k3"_s, u"2"_s, u"5"_s, u"Page 2"_s}},
                      LegendCase{"empty_legend_is_hidden",
                                 {},
                                 1,
                                 {u"Header"_s, u"Page 1"_s, u"A:"_s, u"a1"_s, u"B:"_s, u"b1"_s,
                                  u"n1"_s, u"5,00"_s, u"Total B"_s, u"1"_s, u"5,00"_s, u"Total A"_s,
                                  u"1"_s, u"5,00"_s, u"Total"_s, u"1"_s, u"Page 1"_s}}),
    [](const auto& param) { return std::string(param.param.name); });

// The alignment decides which edge of the box stays in place when the box shrinks to its text.
struct FitCase {
    const char* name;
    const char* align;
    double expectedLeftOffset; // where the text starts, as a share of the spare width
};

void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.name;
}

class FitTextTest : public ReportGeneratorTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(FitTextTest, FitBoxTakesItsTextWidthAndKeepsItsAnchoredEdge) {
    // The alignment word replaces %1. The box starts 20 mm into the band, which the 5 mm margin
    // turns into 25 mm on the page, and is 60 mm wide before fitting.
    const QByteArray json =
        u"{\"pipeline\": \"rows\", \"settings\": {\"paper\": [100, 60], "
        "\"margins\": 5}, \"bands\": {\"detail\": {\"height\": 5, \"elements\": "
        "[{\"kind\": \"label\", \"caption\": \"Mapeamento\", \"fit\": true, "
        "\"align\": \"%1\", \"box\": [20, 0, 60, 4]}]}}}"_s.arg(QLatin1String(GetParam().align))
            .toUtf8();
    ReportInstance report(TemplateLoader::loadFromData(json, fixture(u"inline.json"_s)));
    MemoryPipeline rows = groupedRows({{"a", "b", "n", 1}});
    report.setPipeline(u"rows"_s, &rows);

    // The item is copied, because the pages returned by generate are destroyed at the end of this
    // statement.
    const PageItem item = *findText(generate(report)[0], u"Mapeamento"_s);

    // The bounds are loose because the text width depends on the font, but they still show that
    // the box shrank well below its 60 mm.
    EXPECT_GT(item.box.width(), 10.0);
    EXPECT_LT(item.box.width(), 25.0);
    // If the text were 16 mm wide, 44 mm would be spare: the left edge would stay at 25 for left
    // alignment, move to 69 for right and to 47 for centre. The tolerance accepts a difference of
    // a hundredth of a millimetre.
    const double spare = 60.0 - item.box.width();
    EXPECT_NEAR(item.box.left(), 25.0 + spare * GetParam().expectedLeftOffset, 0.011);
}

INSTANTIATE_TEST_SUITE_P(Alignments, FitTextTest,
                         ::testing::Values(FitCase{"left_keeps_left_edge", "left", 0.0},
                                           FitCase{"right_keeps_right_edge", "right", 1.0},
                                           FitCase{"centre_keeps_centre", "centre", 0.5}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ReportGeneratorTest, AColumnThePipelineLacksIsNamedInTheError) {
    ReportInstance report(loadFixture(u"grouped.json"_s));
    // The pipeline has no column V, which the template uses. One row of nulls is supplied because
    // an empty pipeline gives a blank page instead of an error.
    MemoryPipeline rows({u"A"_s, u"B"_s, u"N"_s}, {{ReportValue(), ReportValue(), ReportValue()}});
    report.setPipeline(u"rows"_s, &rows);

    try {
        generate(report);
        FAIL() << "expected a ReportError";
    } catch (const ReportError& error) {
        // The message has to name both the column and the pipeline, as a report can use several
        // pipelines.
        EXPECT_TRUE(error.message().contains(u"\"V\""_s)) << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(u"\"rows\""_s)) << error.message().toStdString();
    }
}

} // namespace
