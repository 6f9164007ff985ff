// Where pages come from, for the viewer and the print job: a report generated step by step, or
// an archive.
#pragma once

#include "PageSink.h"
#include "RunInfo.h"

#include <QString>

namespace korva {

/// Produces the pages of one report into a sink in small steps, so that a viewer can show the
/// first pages while the rest are still being made, between the events of its window. Each
/// start produces them anew: a report runs again from its before-print event.
class PageSource {
public:
    virtual ~PageSource() = default;
    /// Begins producing the pages anew into sink, which must outlive the steps.
    virtual void start(PageSink& sink) = 0;
    /// Produces a little more; false once the last page has gone to the sink. Errors of the
    /// report and its data propagate as they are.
    virtual bool step() = 0;
    /// The run's details (the print job takes its name from them).
    virtual RunInfo runInfo() const = 0;
    /// Where a print to a file goes when the print dialog names no file, as the template
    /// writes it ("($MyDocuments)\Report.pdf"); empty for none.
    virtual QString defaultFileName() const { return {}; }
};

} // namespace korva
