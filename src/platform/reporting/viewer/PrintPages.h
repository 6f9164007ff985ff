// Printing pages the viewer already holds, without generating the report again.
#pragma once

#include "platform/reporting/page/RunInfo.h"

class QPrinter;

namespace korva {

class PageStore;

/// Prints the pages first..last (absolute numbers from 1, both included) of the store on the
/// printer as one job named after info's document name. Throws ReportError when the printer
/// fails.
void printPages(PageStore& pages, QPrinter& printer, int first, int last, const RunInfo& info);

} // namespace korva
