// The pages of a report archived earlier in a page archive file.
#pragma once

#include "platform/reporting/page/PageSource.h"

#include <QString>

namespace korva {

/// Reads a page archive into the sink in one step (the reader hands the pages over one by one,
/// so the sink decides what stays in memory). A file that cannot be read throws ReportError
/// from step().
class ArchivePageSource : public PageSource {
public:
    explicit ArchivePageSource(QString fileName);

    void start(PageSink& sink) override { m_sink = &sink; }
    bool step() override;
    /// The details stored with the pages; empty until the archive has been read.
    RunInfo runInfo() const override { return m_run; }

private:
    QString m_fileName;
    PageSink* m_sink = nullptr;
    RunInfo m_run;
};

} // namespace korva
