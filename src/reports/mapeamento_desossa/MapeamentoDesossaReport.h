// The deboning mapping report's two live templates and the band events that fill them.
#pragma once

#include "ChamberDisplay.h"
#include "MapeamentoDesossaData.h"
#include "ReportChoices.h"
#include "platform/reporting/engine/ReportInstance.h"

#include <QString>

namespace korva {

class Connection;

/// The templates ppRelatorio (chamber by code) and ppRelatorio2 (chamber by description) as
/// the report form owns them, bound to the data component's pipelines, with the band events
/// that put the logo, the chosen filters and the legend into them while they print. The form
/// and the command-line renderer drive a run through here, so both print the same pages.
/// Captions, visibility and the logo set by the events stay on the templates between outputs,
/// as on the form.
class MapeamentoDesossaReport {
public:
    /// `data` holds the rows the templates print; the logo is read on `connection`. Both must
    /// outlive this object. Throws TemplateError when a template cannot be loaded.
    MapeamentoDesossaReport(MapeamentoDesossaData& data, Connection& connection);
    MapeamentoDesossaReport(const MapeamentoDesossaReport&) = delete;
    MapeamentoDesossaReport& operator=(const MapeamentoDesossaReport&) = delete;

    ReportInstance& ppRelatorio() { return m_ppRelatorio; }
    ReportInstance& ppRelatorio2() { return m_ppRelatorio2; }
    /// ppRelatorio for the chamber code, ppRelatorio2 for the description.
    ReportInstance& templateFor(ChamberDisplay display);

    /// A run up to its output: keeps the choices the band events read, shows the
    /// slaughter-date group bands in deboning-entry mode only, and runs the data steps
    /// (cds_Relatorio open or, for streamed rows, ready to open; the emission flag read).
    /// Returns the template to output. Call only with dates that pass datesAreConsistent();
    /// database errors propagate.
    ReportInstance& prepareRun(const ReportChoices& choices, ChamberDisplay display,
                               ReportRows rows = ReportRows::Kept);

    /// What the band events read as the user's choices (the form's controls at print time).
    const ReportChoices& choices() const { return m_choices; }
    void setChoices(const ReportChoices& choices) { m_choices = choices; }

    /// Hides the DATA_ABATE group header and footer of both templates in slaughter-date mode,
    /// shows them in deboning-entry mode.
    void showSlaughterDateGroups(FilterMode mode);

    /// Before each output of a template: loads the company logo into its image the first
    /// time only (the image's tag marks it loaded, also when no logo could be read).
    void ppRelatorioBeforePrint(ReportInstance& sender);
    void ppRelatorio2BeforePrint(ReportInstance& sender);
    /// Before each page header: emission date shown or hidden, family, market and the date
    /// filter with its caption.
    void ppHeaderBand1BeforePrint(ReportBand& sender);
    void ppHeaderBand2BeforePrint(ReportBand& sender);
    /// Before the summary band of either template: re-opens the legend and shows the band's
    /// legend sub-report only when the legend has rows. Database errors propagate.
    void ppSummaryBand1BeforePrint(ReportBand& sender);

private:
    /// The header objects one template names.
    struct HeaderObjects {
        QString emissionCaption;
        QString emissionValue;
        QString family;
        QString market;
        QString filterCaption;
        QString slaughterDate;
        QString periodStart;
        QString periodTo;
        QString periodEnd;
    };

    void bindEvents();
    void loadLogoOnce(ReportElement& image);
    void fillHeader(ReportInstance& report, const HeaderObjects& names);

    MapeamentoDesossaData& m_data;
    Connection& m_connection;
    ReportInstance m_ppRelatorio;
    ReportInstance m_ppRelatorio2;
    ReportChoices m_choices;
};

} // namespace korva
