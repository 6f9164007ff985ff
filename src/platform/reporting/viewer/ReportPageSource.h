// The pages of a live report, generated one step at a time.
#pragma once

#include "platform/reporting/page/PageSource.h"

#include <memory>

namespace korva {

class ReportGenerator;
class ReportInstance;

/// Generates a report (its pipelines bound, its events set) into the sink; each start runs the
/// report again from its before-print event.
class ReportPageSource : public PageSource {
public:
    /// The report and its pipelines must outlive the source.
    explicit ReportPageSource(ReportInstance& report, RunInfo info = {});
    ~ReportPageSource() override;

    void start(PageSink& sink) override;
    bool step() override;
    /// The given details, with the report's document and template names where they are empty.
    RunInfo runInfo() const override;
    /// The template's default file name.
    QString defaultFileName() const override;

private:
    ReportInstance& m_report;
    RunInfo m_info;
    std::unique_ptr<ReportGenerator> m_generator;
};

} // namespace korva
