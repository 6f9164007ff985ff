// One invocation of mapeamento-desossa: the session, the choices, the run and the output.
#pragma once

#include "CommandOptions.h"

#include <QString>

namespace korva {

class CommandProgress;
class Connection;
class MapeamentoDesossaData;
struct ReportChoices;

/// What an output produced.
struct RenderResult {
    /// Rows of the report data set (pieces).
    qsizetype rows = 0;
    /// Pages made; 0 for a table export, which writes rows rather than pages.
    int pages = 0;
    /// Where the pages went: the file, the first PNG page, or the printer.
    QString destination;
};

/// Opens the session as the module does (role and company set-up on DBXConnection), reads the
/// form's lists, turns the options into the form's choices, runs the report and sends it to
/// the output, with `progress` watching the statements and the pages. Throws UsageError for a
/// line, family, market or printer that does not exist, DatabaseError, ReportError and IoError
/// as they come, and a SilentAbort when the run was interrupted.
RenderResult renderReport(const CommandOptions& options, const QString& password,
                          CommandProgress& progress);

/// The choices the report form would hold for these options once its lists are open: the
/// lists' current rows are moved to the chosen items (or their first rows), and the slaughter
/// date defaults to the server's date. Throws UsageError for an item the lists do not hold.
ReportChoices choicesFor(const CommandOptions& options, MapeamentoDesossaData& data,
                         Connection& connection);

} // namespace korva
