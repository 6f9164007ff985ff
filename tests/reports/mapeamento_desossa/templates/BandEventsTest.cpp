// The band events on a small seeded plant database: header texts of both filter modes, the
// emission date, the chosen family and market, the legend's visibility and the logo.
#include "PlantTestDatabase.h"
#include "ReportPages.h"
#include "ReportRows.h"
#include "host/connection/ModuleSessionHook.h"
#include "platform/core/FormatSettings.h"
#include "platform/data/Query.h"
#include "reports/mapeamento_desossa/MapeamentoDesossaData.h"
#include "reports/mapeamento_desossa/MapeamentoDesossaReport.h"
#include "session/SessionSetup.h"
#include "session/TGlobal_Library.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace korva::test {

namespace {

const DateTime kLastDay = encodeDateTime(2024, 3, 8);

/// The session module on a fresh copy of the seeded plant database, as the demo user of
/// company 1, with the report's data component and its two templates.
class BandEventsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_saved = moduleFormatSettings();
        moduleFormatSettings() = FormatSettings::brazilian();
        setClockOverride(encodeDateTime(2024, 3, 9, 10, 30));
        Connection& connection = m_library.DBXConnection;
        connection.setDatabase(m_database.uri());
        connection.setUserName(u"KORVA_DEMO"_s);
        connection.setParam(defaultCompanyParam(), u"1"_s);
        m_data = std::make_unique<MapeamentoDesossaData>(connection);
        m_data->openLists();
        m_report = std::make_unique<MapeamentoDesossaReport>(*m_data, connection);
    }
    void TearDown() override {
        moduleFormatSettings() = m_saved;
        setClockOverride(std::nullopt);
    }

    /// The choices of the form with the line, family and market rows chosen by key.
    ReportChoices choose(double line, DateTime day = kLastDay, double family = 0,
                         double market = 0) {
        EXPECT_TRUE(m_data->cds_LinhaProducao().locate(u"ID_LINHA_PRODUCAO"_s, line));
        EXPECT_TRUE(m_data->cdsFamilia().locate(u"Código"_s, family));
        EXPECT_TRUE(m_data->CDS_MercadoDestino().locate(u"ID_DESTINO_ABATE"_s, market));
        ReportChoices choices;
        choices.lineKey = line;
        choices.lineCompany =
            m_data->cds_LinhaProducao().fieldByName(u"CODIGO_EMPRESA"_s).asFloat();
        choices.familyKey = family;
        choices.marketKey = market;
        choices.slaughterDate = day;
        return choices;
    }

    std::vector<Page> print(const ReportChoices& choices, ChamberDisplay display) {
        return generate(m_report->prepareRun(choices, display));
    }

    void execute(const QString& sql) {
        Query query(m_library.DBXConnection);
        query.setText(sql);
        query.execSql();
    }

    PlantTestDatabase m_database;
    ScopedRolePassword m_role{testRolePassword()};
    TGlobal_Library m_library{std::make_unique<ModuleSessionHook>()};
    std::unique_ptr<MapeamentoDesossaData> m_data;
    std::unique_ptr<MapeamentoDesossaReport> m_report;

private:
    FormatSettings m_saved;
};

/// The same on either template.
class BandEventsTest : public BandEventsFixture,
                       public ::testing::WithParamInterface<ChamberDisplay> {
protected:
    std::vector<Page> print(const ReportChoices& choices) {
        return BandEventsFixture::print(choices, GetParam());
    }
};

TEST_P(BandEventsTest, HeaderShowsTheDateFilterOfTheModeOfEachRun) {
    // Deboning-entry mode first, then slaughter-date mode on the same templates: each run
    // shows only its own filter.
    ReportChoices period = choose(1);
    period.mode = FilterMode::DeboningEntry;
    period.deboningStart = kLastDay - 1;
    period.deboningEnd = kLastDay + 18.5 / 24;
    const Page entry = print(period).front();
    const std::vector<PageItem> caption = textItems(entry, u"Entrada Desossa:"_s);
    ASSERT_EQ(caption.size(), 1u);
    EXPECT_NEAR(caption[0].box.right(), pageX(27.5), 0.05);
    const std::vector<PageItem> start = textItems(entry, u"07/03/2024"_s);
    ASSERT_FALSE(start.empty()) << "a start at midnight shows the date alone";
    EXPECT_NEAR(start[0].box.left(), pageX(29.1), 0.01);
    ASSERT_EQ(textItems(entry, u"à"_s).size(), 1u);
    const std::vector<PageItem> end = textItems(entry, u"08/03/2024 18:30:00"_s);
    ASSERT_EQ(end.size(), 1u);
    EXPECT_NEAR(end[0].box.left(), pageX(60.6), 0.01);
    EXPECT_TRUE(pageTexts(entry).contains(u"Data Abate:"_s));

    const Page slaughter = print(choose(1)).front();
    const QStringList texts = pageTexts(slaughter);
    EXPECT_TRUE(texts.contains(u"Data do Abate:"_s));
    EXPECT_FALSE(texts.contains(u"Entrada Desossa:"_s));
    EXPECT_FALSE(texts.contains(u"à"_s));
    EXPECT_FALSE(texts.contains(u"Data Abate:"_s));
    const std::vector<PageItem> date = textItems(slaughter, u"08/03/2024"_s);
    ASSERT_FALSE(date.empty());
    EXPECT_NEAR(date[0].box.left(), pageX(29.1), 0.01);
    slaughter.forEachItem([](const PageItem& item) {
        const bool onTheDateLine = std::abs(item.box.top() - (6.35 + 32.3)) < 0.01;
        if (item.kind == PageItem::Kind::Text && onTheDateLine) {
            EXPECT_LT(item.box.left(), pageX(57.7)) << item.text.toStdString();
        }
    });
}

TEST_P(BandEventsTest, FootersShowTheEmissionDateOnlyWhenTheLinesCompanyAsksForIt) {
    // Line 1 belongs to company 1 (emission date on), line 5 to company 2 (off).
    for (const auto& [line, shown] : {std::pair{1.0, true}, std::pair{5.0, false}}) {
        SCOPED_TRACE(line);
        const std::vector<Page> pages = print(choose(line, kLastDay - 1));
        ASSERT_FALSE(pages.empty());
        for (const Page& page : pages) {
            const QStringList texts = pageTexts(page);
            EXPECT_EQ(texts.contains(u"Emissão:"_s), shown);
            EXPECT_EQ(texts.contains(u"09/03/2024 10:30:00"_s), shown);
            EXPECT_TRUE(texts.contains(u"Usuário:"_s));
            EXPECT_TRUE(texts.contains(u"KORVA_DEMO"_s));
        }
    }
}

TEST_P(BandEventsTest, FamilyAndMarketLabelsShowTheChosenListItems) {
    QStringList everything = pageTexts(print(choose(1)).front());
    EXPECT_EQ(everything.count(u"<Todas>"_s), 2) << everything.join(u'|').toStdString();

    // A family of the first piece's quarter kind and the first piece's market.
    DataSet& rows = m_data->cds_Relatorio();
    rows.first();
    Query family(m_library.DBXConnection);
    family.setText(u"SELECT CODIGO_FAMILIA, DESCRICAO FROM KORVA_PCP.FAMILIA "
                   " WHERE REFERENCIA_RASTREABILIDADE = :REFERENCIA ORDER BY CODIGO_FAMILIA"_s);
    family.paramByName(u"REFERENCIA"_s)
        .setAsInteger(rows.fieldByName(u"REFERENCIA_RASTREABILIDADE"_s).asInteger());
    family.open();
    const QString marketPrefix = rows.fieldByName(u"DESTINO"_s).asString() + u" - "_s;
    DataSet& markets = m_data->CDS_MercadoDestino();
    for (markets.first(); !markets.eof(); markets.next()) {
        if (markets.fieldByName(u"MERCADO"_s).asString().startsWith(marketPrefix))
            break;
    }
    ASSERT_FALSE(markets.eof()) << marketPrefix.toStdString();
    const QString marketCaption = markets.fieldByName(u"MERCADO"_s).asString();

    const QStringList chosen =
        pageTexts(print(choose(1, kLastDay, family.fieldByName(u"CODIGO_FAMILIA"_s).asFloat(),
                               markets.fieldByName(u"ID_DESTINO_ABATE"_s).asFloat()))
                      .front());
    EXPECT_TRUE(chosen.contains(family.fieldByName(u"DESCRICAO"_s).asString()))
        << chosen.join(u'|').toStdString();
    EXPECT_TRUE(chosen.contains(marketCaption)) << marketCaption.toStdString();
    EXPECT_FALSE(chosen.contains(u"<Todas>"_s));
}

TEST_P(BandEventsTest, LegendIsLeftOutWhenTheFilterGivesItNoRows) {
    // The slaughter day holds pieces of carcasses and of entry lots weighed by piece.
    const DateTime day = encodeDateTime(2024, 3, 5);
    EXPECT_TRUE(allTexts(print(choose(1, day))).contains(u"Legenda"_s));

    // Only the weighings of entry lots weighed by piece remain: report rows, no legend rows.
    execute(u"DELETE FROM KORVA_PEC.PESAGEM_DESOSSA WHERE ID_REGISTRO_ABATE IS NOT NULL"_s);
    const QStringList texts = allTexts(print(choose(1, day)));
    EXPECT_TRUE(texts.contains(u"Total Geral"_s));
    EXPECT_FALSE(texts.contains(u"Legenda"_s));
}

/// The size of the first image of a page; nothing when it has none.
std::optional<QSize> logoSize(const Page& page) {
    std::optional<QSize> size;
    page.forEachItem([&size](const PageItem& item) {
        if (item.kind == PageItem::Kind::Image && !size)
            size = item.image->size();
    });
    return size;
}

TEST_F(BandEventsFixture, EachTemplateReadsTheLogoOnceInItsLife) {
    const ReportChoices choices = choose(1);
    const std::optional<QSize> logo = logoSize(print(choices, ChamberDisplay::Code).front());
    ASSERT_TRUE(logo.has_value());

    // A logo that changes later does not reach the template that already holds one; the other
    // template reads it at its first output.
    execute(u"UPDATE KORVA_FIS.EMPRESA SET LOGOTIPO = NULL"_s);
    EXPECT_EQ(logoSize(print(choices, ChamberDisplay::Code).front()), logo);
    EXPECT_FALSE(logoSize(print(choices, ChamberDisplay::Description).front()).has_value());
}

INSTANTIATE_TEST_SUITE_P(Templates, BandEventsTest,
                         ::testing::Values(ChamberDisplay::Code, ChamberDisplay::Description),
                         [](const auto& test) {
                             return test.param == ChamberDisplay::Code ? "ByCode" : "ByDescription";
                         });

} // namespace

} // namespace korva::test
