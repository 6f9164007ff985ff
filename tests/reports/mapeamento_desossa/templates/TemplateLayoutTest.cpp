// The two report templates and their legend laid out from hand-made rows: groups, totals,
// page breaks and the legend, and the twin templates printing the same report.
#include "ReportPages.h"
#include "ReportRows.h"
#include "platform/core/FormatFloat.h"
#include "platform/core/FormatSettings.h"
#include "platform/reporting/page/FontResolver.h"
#include "platform/reporting/page/GlyphMetrics.h"
#include "reports/mapeamento_desossa/ReportTemplates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

const DateTime kEntry = encodeDateTime(2024, 3, 8);
const DateTime kSlaughter = encodeDateTime(2024, 3, 7);

/// What each template calls the objects the band events and the run reach.
struct TemplateCase {
    const char* name;
    std::shared_ptr<const ReportDesign> (*design)();
    const char* slaughterHeader;
    const char* slaughterFooter;
    const char* legend;
    std::vector<const char*> elements;
    std::vector<const char*> bands;
};

void PrintTo(const TemplateCase& value, std::ostream* out) {
    *out << value.name;
}

const TemplateCase kByCode{
    "ppRelatorio",
    &ppRelatorioDesign,
    "ppGroupHeaderBand4",
    "ppGroupFooterBand4",
    "ppSubReport1",
    {"ppImage1", "ppLabel12", "ppLabel17", "ppLabel18", "ppLabel6", "ppLabel19", "ppLbFamilia",
     "ppLbProcedencia", "ppLabel3", "ppSystemVariable1", "ppSubReport1"},
    {"ppHeaderBand1", "ppSummaryBand1", "ppGroupHeaderBand4", "ppGroupFooterBand4"}};
const TemplateCase kByDescription{
    "ppRelatorio2",
    &ppRelatorio2Design,
    "ppGroupHeaderBand8",
    "ppGroupFooterBand8",
    "ppSubReport2",
    {"ppImage2", "ppLabel55", "ppLabel58", "ppLabel59", "ppLabel57", "ppLabel60", "ppLabel62",
     "ppLabel64", "ppLabel66", "ppSystemVariable4", "ppSubReport2"},
    {"ppHeaderBand2", "ppSummaryBand3", "ppGroupHeaderBand8", "ppGroupFooterBand8"}};

/// A live template over hand-made rows, with the slaughter-date bands and the legend switched
/// as the run and the summary event would.
class Printed {
public:
    Printed(const TemplateCase& which, std::vector<Piece> pieces,
            std::vector<LegendLine> legend = {}, bool deboningEntryMode = false)
        : report(which.design())
        , m_rows(reportRows(pieces))
        , m_legend(legendRows(legend)) {
        report.setPipeline(u"BDEPipeline1"_s, &m_rows);
        report.setPipeline(u"BDEPipeline2"_s, &m_legend);
        report.band(QString::fromLatin1(which.slaughterHeader)).setVisible(deboningEntryMode);
        report.band(QString::fromLatin1(which.slaughterFooter)).setVisible(deboningEntryMode);
        report.element(QString::fromLatin1(which.legend)).setVisible(!legend.empty());
        pages = generate(report);
    }

    ReportInstance report;
    std::vector<Page> pages;

private:
    MemoryPipeline m_rows;
    MemoryPipeline m_legend;
};

/// The n texts after each occurrence of a caption: a total line reads caption, count,
/// "Peças", sum, "kg".
std::vector<QStringList> after(const QStringList& texts, const QString& caption, int n = 4) {
    std::vector<QStringList> found;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts[i] == caption)
            found.push_back(texts.mid(i + 1, n));
    }
    return found;
}

/// Where a text shows on its page, in mm: placed by its alignment, cut by its room if clipped.
struct ShownText {
    double left = 0.0;
    double right = 0.0;
    bool whole = true;
};

ShownText shown(const PageItem& item) {
    const double width = TextMeasure().widthMm(0, *item.font, item.text);
    const double left = alignedLeft(item.align, item.box, width);
    if (!item.clip)
        return {left, left + width, true};
    const double tolerance = 0.01;
    return {std::max(left, item.roomLeft), std::min(left + width, item.roomRight),
            left >= item.roomLeft - tolerance && left + width <= item.roomRight + tolerance};
}

/// Each text of the page that reads `text` shows whole and, when `clear`, overlaps no other text
/// of its line.
void expectWholeAndClear(const Page& page, const QString& text, bool clear = true) {
    const std::vector<PageItem> found = textItems(page, text);
    ASSERT_FALSE(found.empty()) << text.toStdString();
    for (const PageItem& item : found) {
        const ShownText mine = shown(item);
        EXPECT_TRUE(mine.whole) << text.toStdString() << " is cut";
        if (!clear)
            continue;
        page.forEachItem([&](const PageItem& other) {
            if (other.kind != PageItem::Kind::Text || other.text.isEmpty() ||
                (other.box == item.box && other.text == item.text) ||
                other.box.bottom() <= item.box.top() || other.box.top() >= item.box.bottom())
                return;
            const ShownText theirs = shown(other);
            EXPECT_TRUE(theirs.right <= mine.left + 0.01 || theirs.left >= mine.right - 0.01)
                << text.toStdString() << " runs into " << other.text.toStdString();
        });
    }
}

std::vector<Piece> pieces(int count, DateTime entry = kEntry, int op = 1) {
    std::vector<Piece> result;
    for (int i = 0; i < count; ++i) {
        Piece piece;
        piece.entryDate = entry;
        piece.op = op;
        piece.slaughterDate = kSlaughter;
        piece.sequence = i + 1;
        result.push_back(piece);
    }
    return result;
}

class TemplateLayoutTest : public ::testing::TestWithParam<TemplateCase> {
protected:
    void SetUp() override {
        m_saved = moduleFormatSettings();
        moduleFormatSettings() = FormatSettings::brazilian();
        setClockOverride(encodeDateTime(2024, 3, 9, 10, 30));
    }
    void TearDown() override {
        moduleFormatSettings() = m_saved;
        setClockOverride(std::nullopt);
    }

private:
    FormatSettings m_saved;
};

TEST_P(TemplateLayoutTest, NamesEveryObjectTheBandEventsAndTheRunReach) {
    ReportInstance report(GetParam().design());
    for (const char* name : GetParam().elements)
        EXPECT_NE(report.findElement(QString::fromLatin1(name)), nullptr) << name;
    for (const char* name : GetParam().bands)
        EXPECT_NE(report.findBand(QString::fromLatin1(name)), nullptr) << name;
}

TEST_P(TemplateLayoutTest, SlaughterDateLinesOnlyInDeboningEntryModeAndTotalsPerGroup) {
    // One entry date; OP 1 with two slaughter dates, OP 2 with one.
    std::vector<Piece> rows(4);
    const DateTime otherSlaughter = encodeDateTime(2024, 3, 6);
    rows[0] = {kEntry, u"TRASEIRO"_s, 1, otherSlaughter, 11, 10.0};
    rows[1] = {kEntry, u"TRASEIRO"_s, 1, otherSlaughter, 12, 20.0};
    rows[2] = {kEntry, u"TRASEIRO"_s, 1, kSlaughter, 13, 5.5};
    rows[3] = {kEntry, u"TRASEIRO"_s, 2, kSlaughter, 14, 7.0};

    for (const bool deboningEntry : {false, true}) {
        SCOPED_TRACE(deboningEntry ? "deboning-entry mode" : "slaughter-date mode");
        const Printed printed(GetParam(), rows, {}, deboningEntry);
        const QStringList texts = allTexts(printed.pages);
        if (deboningEntry) {
            EXPECT_EQ(after(texts, u"Data Abate:"_s, 1),
                      (std::vector<QStringList>{
                          {u"06/03/2024"_s}, {u"07/03/2024"_s}, {u"07/03/2024"_s}}));
            EXPECT_EQ(after(texts, u"Total Data Abate"_s),
                      (std::vector<QStringList>{{u"2"_s, u"Peças"_s, u"30,00"_s, u"kg"_s},
                                                {u"1"_s, u"Peças"_s, u"5,50"_s, u"kg"_s},
                                                {u"1"_s, u"Peças"_s, u"7,00"_s, u"kg"_s}}));
        } else {
            EXPECT_FALSE(texts.contains(u"Data Abate:"_s));
            EXPECT_FALSE(texts.contains(u"Total Data Abate"_s));
        }
        EXPECT_EQ(after(texts, u"Total OP"_s),
                  (std::vector<QStringList>{{u"3"_s, u"Peças"_s, u"35,50"_s, u"kg"_s},
                                            {u"1"_s, u"Peças"_s, u"7,00"_s, u"kg"_s}}));
        EXPECT_EQ(after(texts, u"Total Data"_s),
                  (std::vector<QStringList>{{u"4"_s, u"Peças"_s, u"42,50"_s, u"kg"_s}}));
        EXPECT_EQ(after(texts, u"Total Geral"_s),
                  (std::vector<QStringList>{{u"4"_s, u"Peças"_s, u"42,50"_s, u"kg"_s}}));
    }
}

TEST_P(TemplateLayoutTest, CountsEveryRowSumsOnlyWeightsAndFormatsThem) {
    std::vector<Piece> rows = pieces(3);
    rows[0].weight = 1234.5;
    rows[1].sequence.reset(); // a piece of an entry lot: no slaughter sequence, still counted
    rows[1].weight = -1.25;
    rows[2].weight.reset();
    const QStringList texts = allTexts(Printed(GetParam(), rows).pages);

    EXPECT_TRUE(texts.contains(u"1.234,50"_s));
    EXPECT_TRUE(texts.contains(u"-1,25"_s));
    EXPECT_EQ(after(texts, u"Total Geral"_s),
              (std::vector<QStringList>{{u"3"_s, u"Peças"_s, u"1.233,25"_s, u"kg"_s}}));
}

TEST_P(TemplateLayoutTest, AnOpOverAPageBreakRepeatsItsTitleAndHeadingsBelowThePageHeader) {
    for (const bool deboningEntry : {false, true}) {
        SCOPED_TRACE(deboningEntry ? "deboning-entry mode" : "slaughter-date mode");
        const Printed printed(GetParam(), pieces(100), {}, deboningEntry);
        ASSERT_EQ(printed.pages.size(), 2u);
        const Page& second = printed.pages[1];
        const QStringList texts = pageTexts(second);
        EXPECT_EQ(texts.count(u"OP:"_s), 1);
        EXPECT_EQ(texts.count(u"Sequência"_s), 1);
        EXPECT_EQ(texts.count(u"Data Abate:"_s), deboningEntry ? 1 : 0);
        EXPECT_EQ(texts.count(u"Mapeamento Desossa"_s), 1);
        // The grey strip of the OP title starts right under the 42.863 mm page header.
        bool stripBelowHeader = false;
        second.forEachItem([&](const PageItem& item) {
            if (item.kind == PageItem::Kind::Rect && item.fill == QColor(239, 239, 239))
                stripBelowHeader = std::abs(item.box.top() - (6.35 + 42.863)) < 0.01;
        });
        EXPECT_TRUE(stripBelowHeader);
        EXPECT_FALSE(pageTexts(printed.pages[0]).contains(u"Total OP"_s));
        EXPECT_TRUE(texts.contains(u"Total OP"_s));
    }
}

TEST_P(TemplateLayoutTest, EachEntryDateStartsAPageAndPageNumbersRunOn) {
    std::vector<Piece> rows = pieces(2);
    for (const Piece& piece : pieces(2, kEntry + 1, 2))
        rows.push_back(piece);
    const Printed printed(GetParam(), rows);

    ASSERT_EQ(printed.pages.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const QStringList texts = pageTexts(printed.pages[i]);
        EXPECT_TRUE(texts.contains(u"Page %1"_s.arg(i + 1))) << texts.join(u'|').toStdString();
        EXPECT_EQ(after(texts, u"Total Data"_s, 1), (std::vector<QStringList>{{u"2"_s}}));
        EXPECT_EQ(texts.contains(u"Total Geral"_s), i == 1);
    }
}

TEST_P(TemplateLayoutTest, LegendLeavesZeroKindsBlankButNotTheAllKindsColumns) {
    const Printed printed(GetParam(), pieces(1),
                          {{u"1 - EXPORTACAO"_s, u"OK"_s, 3, 300.0},
                           {u"2 - MERCADO INTERNO"_s, u"NE"_s, 1, 100.0, 2, 250.5}});
    const QStringList texts = allTexts(printed.pages);

    // Hind quarters only: the fore-quarter and tip cells stay empty, the all-kinds cells repeat
    // the hind-quarter numbers.
    EXPECT_EQ(after(texts, u"1 - EXPORTACAO"_s, 5).at(0),
              (QStringList{u"OK"_s, u"3"_s, u"300,00"_s, u"3"_s, u"300,00"_s}));
    // The second line, then the total row: no tip totals, all kinds in full.
    EXPECT_EQ(after(texts, u"2 - MERCADO INTERNO"_s, 13).at(0),
              (QStringList{u"NE"_s, u"1"_s, u"100,00"_s, u"2"_s, u"250,50"_s, u"3"_s, u"350,50"_s,
                           u"4"_s, u"400,00"_s, u"2"_s, u"250,50"_s, u"6"_s, u"650,50"_s}));
}

TEST_P(TemplateLayoutTest, ALegendThatDoesNotFitMovesWholeToTheNextPage) {
    // 48 lines leave room for the grand total but not for a legend of five lines.
    std::vector<LegendLine> legend;
    for (int i = 1; i <= 5; ++i)
        legend.push_back({u"%1 - DESTINO"_s.arg(i), u"OK"_s, i, 10.0 * i});
    const Printed printed(GetParam(), pieces(48), legend);

    ASSERT_EQ(printed.pages.size(), 2u);
    EXPECT_TRUE(pageTexts(printed.pages[0]).contains(u"Total Geral"_s));
    EXPECT_FALSE(pageTexts(printed.pages[0]).contains(u"Legenda"_s));
    const std::vector<PageItem> title = textItems(printed.pages[1], u"Legenda"_s);
    ASSERT_EQ(title.size(), 1u);
    EXPECT_NEAR(title[0].box.top(), 6.35 + 42.863 + 0.8, 0.01);
    EXPECT_TRUE(pageTexts(printed.pages[1]).contains(u"5 - DESTINO"_s));
}

TEST_P(TemplateLayoutTest, WideTextsTakeTheFreeSpaceOfTheirBandInsteadOfBeingCut) {
    std::vector<Piece> rows = pieces(1);
    rows[0].chamberDescription = u"CÂMARA 01 - RESFRIAMENTO"_s;
    const Printed printed(GetParam(), rows,
                          {{u"1 - EXPORTACAO"_s, u"PENDENTE"_s, 3, 300.0},
                           {u"2 - MERCADO INTERNO"_s, u"OK"_s, 1, 100.0}});
    expectWholeAndClear(printed.pages.back(), u"PENDENTE"_s);
    if (GetParam().design == &ppRelatorio2Design) {
        expectWholeAndClear(printed.pages[0], rows[0].chamberDescription);
        const std::vector<PageItem> chamber =
            textItems(printed.pages[0], rows[0].chamberDescription);
        EXPECT_NEAR(chamber.at(0).box.width(), 40.0, 0.01) << "the box itself keeps its width";
    }
}

TEST_P(TemplateLayoutTest, TotalsOfSevenAndEightDigitsShowWholeBesideTheirNeighbours) {
    for (const double weight : {1234567.89, 12345678.9}) {
        SCOPED_TRACE(weight);
        std::vector<Piece> rows = pieces(2);
        rows[0].weight = weight;
        rows[1].weight = weight;
        // About 100 kg a piece, as quarters weigh.
        const int count = static_cast<int>(weight / 100);
        const Printed printed(
            GetParam(), rows,
            {{u"1 - EXPORTACAO"_s, u"OK"_s, count, weight, 3 * count, 3 * weight, count, weight}});
        const QString one = formatFloat(u"#,0.00"_s, weight);
        const QString two = formatFloat(u"#,0.00"_s, 2 * weight);
        const QString three = formatFloat(u"#,0.00"_s, 3 * weight);
        const QString all = formatFloat(u"#,0.00"_s, 5 * weight);
        const Page& last = printed.pages.back();
        ASSERT_EQ(after(allTexts(printed.pages), u"Total Geral"_s, 3).at(0),
                  (QStringList{u"2"_s, u"Peças"_s, two}));
        for (const QString& number : {two, one, three, all, QString::number(5 * count)})
            expectWholeAndClear(last, number);
    }
}

TEST_P(TemplateLayoutTest, AThousandPagesLeaveThePageNumberClearOfTheEmissionTime) {
    std::vector<Piece> rows;
    for (int day = 0; day < 1000; ++day) {
        for (const Piece& piece : pieces(1, kEntry + day, day + 1))
            rows.push_back(piece);
    }
    const Printed printed(GetParam(), rows);

    ASSERT_EQ(printed.pages.size(), 1000u);
    expectWholeAndClear(printed.pages.back(), u"Page 1000"_s);
    expectWholeAndClear(printed.pages.back(), u"09/03/2024 10:30:00"_s);
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateLayoutTest, ::testing::Values(kByCode, kByDescription),
                         [](const auto& test) { return std::string(test.param.name); });

class TwinTemplatesTest : public TemplateLayoutTest {};

TEST_F(TwinTemplatesTest, BothTemplatesPrintTheSamePagesTotalsAndLegend) {
    // Two entry dates, an OP over a page break, two slaughter dates and a legend.
    std::vector<Piece> rows = pieces(90);
    for (Piece piece : pieces(30, kEntry + 1, 2)) {
        piece.slaughterDate = kSlaughter - 1;
        rows.push_back(piece);
    }
    for (Piece& piece : rows) {
        piece.chamber = 913;
        piece.chamberDescription = u"TUNEL 913"_s;
    }
    const std::vector<LegendLine> legend{{u"1 - EXPORTACAO"_s, u"OK"_s, 120, 1200.0}};
    const Printed byCode(kByCode, rows, legend, true);
    const Printed byDescription(kByDescription, rows, legend, true);

    ASSERT_EQ(byCode.pages.size(), byDescription.pages.size());
    EXPECT_GE(byCode.pages.size(), 3u);
    for (std::size_t i = 0; i < byCode.pages.size(); ++i) {
        QStringList code = pageTexts(byCode.pages[i]);
        QStringList description = pageTexts(byDescription.pages[i]);
        code.removeAll(u"913"_s);
        description.removeAll(u"TUNEL 913"_s);
        EXPECT_EQ(code, description) << "page " << i + 1;
        EXPECT_EQ(byCode.pages[i].number(), byDescription.pages[i].number());
    }
}

TEST_F(TwinTemplatesTest, AChamberDescriptionWiderThanItsBoxKeepsTheLotColumnInPlace) {
    std::vector<Piece> rows = pieces(1);
    rows[0].chamberDescription = u"CAMARA DE RESFRIAMENTO DE CARCACAS NUMERO 12 BLOCO B"_s;
    const Printed printed(kByDescription, rows);

    const std::vector<PageItem> chamber = textItems(printed.pages[0], rows[0].chamberDescription);
    ASSERT_EQ(chamber.size(), 1u);
    EXPECT_TRUE(chamber[0].clip);
    EXPECT_NEAR(chamber[0].box.width(), 40.0, 0.01);
    const std::vector<PageItem> lot = textItems(printed.pages[0], u"7"_s);
    ASSERT_EQ(lot.size(), 1u);
    EXPECT_NEAR(lot[0].box.left(), pageX(48.7), 0.01);
    EXPECT_NEAR(lot[0].box.width(), 8.5, 0.01);
}

} // namespace

} // namespace korva::test
