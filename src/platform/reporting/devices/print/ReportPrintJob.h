// Sending a report to the printer the print dialog chose, with a cancel dialog.
#pragma once

#include "platform/reporting/page/RunInfo.h"

#include <QString>

class QPrinter;
class QWidget;

namespace korva {

class ReportInstance;

/// Where a print request writes to, from the printer as the print dialog left it: the printer
/// itself, or, when printing to a file, a PDF file or (a name ending in ".raf") a page archive.
/// A file output without a name goes to the template's default file name.
struct PrintTarget {
    enum class Kind { Printer, Pdf, Archive };
    Kind kind = Kind::Printer;
    QString fileName;
};
PrintTarget printTargetFor(const QPrinter& printer, const QString& defaultFileName);

/// A template's file name with "($MyDocuments)" standing for the user's documents folder and
/// backslashes as folder separators ("($MyDocuments)\Report.pdf").
QString resolveDocumentsPath(const QString& templateFileName);

/// Generates the report and sends the pages of the printer's page range (all when none is
/// chosen) to the target, while a cancel dialog stands over parent. Cancel stops the output:
/// the print job is aborted, and no file is left behind. Returns the pages sent. Errors of the
/// report, its data and the output propagate.
int printReportWithCancel(ReportInstance& report, QPrinter& printer, const RunInfo& info,
                          QWidget* parent);

} // namespace korva
