// The host's entry to the report: a new parameter form per call, modal or modeless.
#pragma once

#include <QPointer>

namespace korva {

class TF_RMapeamentoDesossa2;

/// The report form made by the latest call; null once that form has been freed.
extern QPointer<TF_RMapeamentoDesossa2> F_RMapeamentoDesossa2;

/// The most the local clock may differ from the server's before a modal show is refused.
inline constexpr double clockTolerance = 0.125;

/// Ex_F_RMapeamentoDesossa2: makes a new report form owned by the module's owner window, keeps
/// it in F_RMapeamentoDesossa2 and shows it with ShowReportForm. Throws DatabaseError.
void openReportForm(bool modal);

/// Modeless: shows the form and returns at once; the form is freed when the user closes it and
/// never ends the host's event loop. Modal: compares the server's clock with the local clock
/// (korva::now()); when they differ by more than clockTolerance, shows the warning and not the
/// form; otherwise shows the form until it closes. A modal call frees the form in every case.
/// Throws DatabaseError when the server's clock cannot be read.
void ShowReportForm(TF_RMapeamentoDesossa2* form, bool modal);

} // namespace korva
