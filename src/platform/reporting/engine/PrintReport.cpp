/*
 * Runs a whole generation between the device's begin and finish; names the caller left empty are
 * first filled from the report, on a copy of the info.
 */
#include "PrintReport.h"

#include "ReportGenerator.h"

namespace korva {

int printReport(ReportInstance& report, OutputDevice& device, const RunInfo& info) {
    RunInfo run = info;
    if (run.documentName.isEmpty())
        run.documentName = report.settings().documentName;
    if (run.reportName.isEmpty())
        run.reportName = report.name();
    device.begin(run);
    ReportGenerator generator(report, device);
    generator.run();
    device.finish();
    return generator.pagesEmitted();
}

} // namespace korva
