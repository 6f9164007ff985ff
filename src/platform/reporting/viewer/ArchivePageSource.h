// The pages of a report archived earlier in a page archive file.
#pragma once

#include "platform/reporting/page/PageSource.h"

#include <QString>

#include <memory>

namespace korva {

class IndexedPageArchive;

/// Hands the pages of a page archive to the sink. An archive with a page index is opened at
/// start() through its index and gives one page a step, so the first page shows at once
/// however large the archive; an older one is read whole in one step (the reader hands the
/// pages over one by one, so the sink decides what stays in memory). A file that cannot be
/// read throws ReportError from start() or step().
class ArchivePageSource : public PageSource {
public:
    explicit ArchivePageSource(QString fileName);
    ~ArchivePageSource() override;

    void start(PageSink& sink) override;
    bool step() override;
    /// The details stored with the pages; empty until the archive has been opened (an archive
    /// without an index: read).
    RunInfo runInfo() const override { return m_run; }

private:
    QString m_fileName;
    PageSink* m_sink = nullptr;
    std::unique_ptr<IndexedPageArchive> m_indexed;
    int m_next = 0;
    RunInfo m_run;
};

} // namespace korva
