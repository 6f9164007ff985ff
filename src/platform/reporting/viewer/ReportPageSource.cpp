/*
 * Adapts a live report to the page source interface: start() builds a generator over report and
 * sink, step() drives it to its end, and runInfo() fills in details left empty.
 */
#include "ReportPageSource.h"

#include "platform/reporting/engine/ReportGenerator.h"
#include "platform/reporting/engine/ReportInstance.h"

namespace korva {

ReportPageSource::ReportPageSource(ReportInstance& report, RunInfo info)
    : m_report(report)
    , m_info(std::move(info)) {}

ReportPageSource::~ReportPageSource() = default;

void ReportPageSource::start(PageSink& sink) {
    m_generator = std::make_unique<ReportGenerator>(m_report, sink);
}

bool ReportPageSource::step() {
    if (!m_generator)
        return false;
    if (m_generator->step())
        return true;
    // Once the generator is released, further calls return false until start() builds a new one.
    m_generator.reset();
    return false;
}

RunInfo ReportPageSource::runInfo() const {
    RunInfo info = m_info;
    if (info.documentName.isEmpty())
        info.documentName = m_report.settings().documentName;
    if (info.reportName.isEmpty())
        info.reportName = m_report.name();
    return info;
}

QString ReportPageSource::defaultFileName() const {
    return m_report.settings().defaultFileName;
}

} // namespace korva
