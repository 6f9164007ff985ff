// The deboning mapping report's two live templates and the band events that fill them.
#include "MapeamentoDesossaReport.h"

#include "CurrentRowText.h"
#include "MapeamentoDesossaData.h"
#include "ReportTemplates.h"
#include "platform/core/DateText.h"
#include "query/LoadCompanyLogo.h"

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// The legend sub-report of a summary band.
ReportElement* subReportOf(const ReportBand& band) {
    // Returns the first sub-report in the band's element order, or null when there is none, which
    // the summary event checks for.
    for (const auto& element : band.elements()) {
        if (element->kind() == ElementKind::SubReport)
            return element.get();
    }
    return nullptr;
}

} // namespace

MapeamentoDesossaReport::MapeamentoDesossaReport(MapeamentoDesossaData& data,
                                                 Connection& connection)
    : m_data(data)
    , m_connection(connection)
    , m_ppRelatorio(ppRelatorioDesign())
    , m_ppRelatorio2(ppRelatorio2Design()) {
    // Both templates read the same two pipelines and therefore share one cursor per data set, so
    // printing one moves the rows under the other.
    for (ReportInstance* report : {&m_ppRelatorio, &m_ppRelatorio2}) {
        report->setPipeline(u"BDEPipeline1"_s, &m_data.ppBDEPipeline1());
        report->setPipeline(u"BDEPipeline2"_s, &m_data.ppBDEPipeline2());
    }
    bindEvents();
}

void MapeamentoDesossaReport::bindEvents() {
    // The handlers capture this, which stays valid because the class cannot be copied and owns
    // both templates.
    m_ppRelatorio.setBeforePrint(
        [this](ReportInstance& sender) { ppRelatorioBeforePrint(sender); });
    m_ppRelatorio2.setBeforePrint(
        [this](ReportInstance& sender) { ppRelatorio2BeforePrint(sender); });
    m_ppRelatorio.band(u"ppHeaderBand1"_s).setBeforePrint([this](ReportBand& sender) {
        ppHeaderBand1BeforePrint(sender);
    });
    m_ppRelatorio2.band(u"ppHeaderBand2"_s).setBeforePrint([this](ReportBand& sender) {
        ppHeaderBand2BeforePrint(sender);
    });
    // One handler serves the summary bands of both templates.
    const auto summary = [this](ReportBand& sender) { ppSummaryBand1BeforePrint(sender); };
    m_ppRelatorio.band(u"ppSummaryBand1"_s).setBeforePrint(summary);
    m_ppRelatorio2.band(u"ppSummaryBand3"_s).setBeforePrint(summary);
}

ReportInstance& MapeamentoDesossaReport::templateFor(ChamberDisplay display) {
    return display == ChamberDisplay::Code ? m_ppRelatorio : m_ppRelatorio2;
}

ReportInstance& MapeamentoDesossaReport::prepareRun(const ReportChoices& choices,
                                                    ChamberDisplay display, ReportRows rows) {
    // The choices are stored before anything prints because the header and summary events read
    // them later, while the pages are made. For streamed rows, the query itself also runs only
    // then.
    m_choices = choices;
    showSlaughterDateGroups(choices.mode);
    m_data.run(choices, rows);
    return templateFor(display);
}

void MapeamentoDesossaReport::showSlaughterDateGroups(FilterMode mode) {
    // In slaughter-date mode all rows are filtered by one date, which the header already shows. A
    // deboning period can span several, so the group bands separate them.
    const bool show = mode == FilterMode::DeboningEntry;
    for (const auto& [report, header, footer] :
         {std::tuple{&m_ppRelatorio, u"ppGroupHeaderBand4"_s, u"ppGroupFooterBand4"_s},
          std::tuple{&m_ppRelatorio2, u"ppGroupHeaderBand8"_s, u"ppGroupFooterBand8"_s}}) {
        report->band(header).setVisible(show);
        report->band(footer).setVisible(show);
    }
}

void MapeamentoDesossaReport::ppRelatorioBeforePrint(ReportInstance& sender) {
    loadLogoOnce(sender.element(u"ppImage1"_s));
}

void MapeamentoDesossaReport::ppRelatorio2BeforePrint(ReportInstance& sender) {
    loadLogoOnce(sender.element(u"ppImage2"_s));
}

void MapeamentoDesossaReport::loadLogoOnce(ReportElement& image) {
    // A hidden image is left unmarked, so the logo is still loaded if the image is visible at a
    // later output.
    if (!image.isVisible() || image.tag() != 0)
        return;
    // Marked before loading, so a logo that cannot be read is not tried again.
    image.setTag(1);
    // LoadCompanyLogo swallows every error: the report prints on without a logo.
    if (const std::optional<QImage> logo = LoadCompanyLogo(m_connection))
        image.setPicture(*logo);
}

void MapeamentoDesossaReport::ppHeaderBand1BeforePrint(ReportBand&) {
    // The names fill HeaderObjects by position: emission caption and value, family, market, filter
    // caption, slaughter date, then period start, "to" label and end. Swapping two still compiles
    // but fills the wrong label.
    fillHeader(m_ppRelatorio,
               {u"ppLabel3"_s, u"ppSystemVariable1"_s, u"ppLbFamilia"_s, u"ppLbProcedencia"_s,
                u"ppLabel12"_s, u"ppLabel17"_s, u"ppLabel18"_s, u"ppLabel6"_s, u"ppLabel19"_s});
}

void MapeamentoDesossaReport::ppHeaderBand2BeforePrint(ReportBand&) {
    // This template shows the slaughter date and the start of the period in one label;
    // ppLabel58, in the same box, stays empty.
    fillHeader(m_ppRelatorio2,
               {u"ppLabel66"_s, u"ppSystemVariable4"_s, u"ppLabel62"_s, u"ppLabel64"_s,
                u"ppLabel55"_s, u"ppLabel59"_s, u"ppLabel59"_s, u"ppLabel57"_s, u"ppLabel60"_s});
}

void MapeamentoDesossaReport::fillHeader(ReportInstance& report, const HeaderObjects& names) {
    // The flag is the one read by the last run, so a run must come before the output.
    const bool emission = m_data.ImprimiDataEmissao();
    report.element(names.emissionValue).setVisible(emission);
    report.element(names.emissionCaption).setVisible(emission);

    // Family and market come from the lists' current rows at print time, not from m_choices. A
    // closed or empty list gives an empty caption.
    report.element(names.family).setCaption(currentRowText(m_data.cdsFamilia(), u"Descrição"_s));
    report.element(names.market)
        .setCaption(currentRowText(m_data.CDS_MercadoDestino(), u"MERCADO"_s));

    // The two references may name one element: in ppRelatorio2 both are ppLabel59, in ppRelatorio
    // they are ppLabel17 and ppLabel18. The address comparisons below tell these cases apart.
    ReportElement& slaughterDate = report.element(names.slaughterDate);
    ReportElement& start = report.element(names.periodStart);
    ReportElement& to = report.element(names.periodTo);
    ReportElement& end = report.element(names.periodEnd);
    // Visibility is set once per object, so a label that serves both modes never flickers
    // (each change rebuilds the band's drawing).
    if (m_choices.mode == FilterMode::SlaughterDate) {
        report.element(names.filterCaption).setCaption(u"Data do Abate:"_s);
        // With a shared label, hiding the period start would hide the slaughter date too, so the
        // step is skipped when both are the same object.
        if (&start != &slaughterDate)
            start.setVisible(false);
        to.setVisible(false);
        end.setVisible(false);
        slaughterDate.setVisible(true);
        slaughterDate.setCaption(dateToText(m_choices.slaughterDate));
    } else {
        report.element(names.filterCaption).setCaption(u"Entrada Desossa:"_s);
        // The same check the other way round: a separate slaughter-date label is hidden, a shared
        // one stays to show the period start.
        if (&slaughterDate != &start)
            slaughterDate.setVisible(false);
        start.setVisible(true);
        to.setVisible(true);
        end.setVisible(true);
        start.setCaption(dateTimeToText(m_choices.deboningStart));
        end.setCaption(dateTimeToText(m_choices.deboningEnd));
    }
}

void MapeamentoDesossaReport::ppSummaryBand1BeforePrint(ReportBand& sender) {
    // The legend is opened here because run() leaves it closed. It must be open before its rows
    // are counted and before the sub-report reads them through the second pipeline.
    m_data.openLegend(m_choices);
    if (ReportElement* legend = subReportOf(sender))
        legend->setVisible(m_data.cdsLegenda().recordCount() > 0);
}

} // namespace korva
