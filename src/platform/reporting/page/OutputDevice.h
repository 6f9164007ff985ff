// The one interface every output consumes: draw these pages, as they come.
#pragma once

#include "PageSink.h"
#include "RunInfo.h"

namespace korva {

/// An output of generated pages: begin, one addPage per page in order, finish. Pages arrive as
/// the generator completes them and are not kept, so memory does not grow with the report.
class OutputDevice : public PageSink {
public:
    virtual void begin(const RunInfo& info) = 0;
    /// Completes the output (closes the file, ends the print job). Throws ReportError on failure.
    virtual void finish() = 0;
};

} // namespace korva
