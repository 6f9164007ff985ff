// The host's entry to the report: a new parameter form per call, modal or modeless.
#include "ReportFormEntry.h"

#include "ModuleLifecycle.h"
#include "platform/core/DateTime.h"
#include "platform/ui/MessageBox.h"
#include "query/ServerNow.h"
#include "reports/mapeamento_desossa/TF_RMapeamentoDesossa2.h"
#include "session/TGlobal_Library.h"

#include <cmath>
#include <memory>

namespace korva {

QPointer<TF_RMapeamentoDesossa2> F_RMapeamentoDesossa2;

namespace {

/// Whether the clocks agree within the tolerance, both limits included. Compared in whole
/// milliseconds: day fractions such as 13:00 - 10:00 are not exact in binary.
bool clocksAgree(DateTime server, DateTime local) {
    const auto difference = std::llround((local - server) * 86'400'000.0);
    const auto tolerance = std::llround(clockTolerance * 86'400'000.0);
    return difference >= -tolerance && difference <= tolerance;
}

} // namespace

void openReportForm(bool modal) {
    QWidget* owner = moduleOwnerWindow();
    auto* form = new TF_RMapeamentoDesossa2(Global_Library->DBXConnection, owner);
    F_RMapeamentoDesossa2 = form;
    ShowReportForm(form, modal);
}

void ShowReportForm(TF_RMapeamentoDesossa2* form, bool modal) {
    // Closing one of the module's forms never counts towards ending the host's event loop.
    form->setAttribute(Qt::WA_QuitOnClose, false);
    if (!modal) {
        form->setAttribute(Qt::WA_DeleteOnClose, true);
        form->show();
        return;
    }
    // Freed in every case, also when the server's clock cannot be read.
    const std::unique_ptr<TF_RMapeamentoDesossa2> owned(form);
    const DateTime server = ServerNow(Global_Library->DBXConnection);
    if (!clocksAgree(server, now())) {
        showWarning(form->parentWidget(),
                    QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        return;
    }
    form->exec();
}

} // namespace korva
