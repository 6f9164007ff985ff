// The one print job of every window: the print dialog, then the report generated anew onto the
// printer, a PDF file or a page archive, with a cancel dialog.
#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace korva {

class PageSource;

/// Where a print request writes to, from the printer as the print dialog left it: the printer
/// itself, or, when printing to a file, a PDF file or (a name ending in ".raf") a page archive.
/// A file output without a name goes to the default file name.
struct PrintTarget {
    enum class Kind { Printer, Pdf, Archive };
    Kind kind = Kind::Printer;
    QString fileName;
};
PrintTarget printTargetFor(const QPrinter& printer, const QString& defaultFileName);

/// A template's file name with "($MyDocuments)" standing for the default output folder (the
/// user's documents folder, or the home folder when there is none) and backslashes as folder
/// separators ("($MyDocuments)\Report.pdf").
QString resolveDocumentsPath(const QString& templateFileName);

/// Sets up the printer for a print request (printer or file, page range, copies); false
/// cancels it. pageCount is the report's page count where known, 0 otherwise.
using PrintSetup = std::function<bool(QPrinter& printer, int pageCount)>;

/// The print dialog over parent: printer, page range (and the current page where currentPage
/// is not 0), copies and print to file.
bool showPrintDialog(QPrinter& printer, int pageCount, int currentPage, QWidget* parent);

/// What a window knows when it asks for a print.
struct PrintRequest {
    /// The print setup; empty shows the print dialog.
    PrintSetup setup;
    /// Pages the window holds already (0 when it holds none), for the dialog's range.
    int pageCount = 0;
    /// The page the window shows (0 for none): the dialog then offers "current page".
    int currentPage = 0;
    /// Told when the user presses "Cancelar" while the pages are made, so that work the job
    /// cannot stop between two pages (a query the report runs meanwhile) stops too; empty for
    /// none.
    std::function<void()> cancelled;
};

/// One print: sets up a printer named after the run (offering the source's default file where
/// no printer is installed, then the choices of the last print of this run), then generates the
/// pages anew from source, so that every print runs the report again, and sends those of the
/// chosen range to the printer, PDF file or page archive while a modal window over parent counts
/// them ("Gerando página N...") and offers "Cancelar"; the window's events are handled at least
/// every few tens of milliseconds. Cancel stops the output: the print job is withdrawn, no file
/// is left behind and an earlier file of that name stays as it was; the same holds when the
/// report or its data fails. Returns the pages sent (0 when cancelled). A range that starts after
/// the last page prints nothing and throws a ReportError saying how many pages the report has.
/// Errors of the report, its data and the output propagate.
int runPrintJob(PageSource& source, const PrintRequest& request, QWidget* parent);

} // namespace korva
