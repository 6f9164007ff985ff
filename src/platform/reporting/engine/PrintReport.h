// The usual road of an output: generate the pages of a report straight into a device.
#pragma once

#include "ReportInstance.h"
#include "platform/reporting/page/OutputDevice.h"

namespace korva {

/// Generates the report into the device (begin, every page as it is made, finish). Returns the
/// number of pages. Errors of events, data and device propagate as they are.
int printReport(ReportInstance& report, OutputDevice& device, const RunInfo& info);

} // namespace korva
