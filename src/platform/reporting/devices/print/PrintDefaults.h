// What a print request starts from: the last choices of this run, a folder that exists.
#pragma once

#include <QString>

class QPrinter;

namespace korva {

/// Sets printer to what the last accepted print request of this program's run chose: the same
/// printer (while it is still installed) or the same file, and the same copies, collation,
/// colour, duplex and page order. Nothing before the first request. The page range is not
/// carried over: it belongs to one report.
void restorePrintChoices(QPrinter& printer);
/// Keeps printer's choices for the next print request of this run (memory only).
void rememberPrintChoices(const QPrinter& printer);
/// Forgets the choices kept, as a new run of the program starts without them.
void forgetPrintChoices();

/// The folder output files go to by default: the user's documents folder when it exists (a
/// fresh account may have none), else the home folder.
QString defaultOutputFolder();

/// The message for a page range that starts after the report's last page: nothing is printed.
QString pageRangeBeyondReport(int pageCount, int firstPage);

} // namespace korva
