// Reads a page archive back into the pages it holds.
#pragma once

#include "platform/reporting/page/PageSink.h"
#include "platform/reporting/page/RunInfo.h"

#include <QString>

#include <vector>

namespace korva {

struct ArchivedReport {
    RunInfo run;
    std::vector<Page> pages;
};

/// Throws ReportError for a file that is not a page archive, is damaged or cut short, or comes
/// from a newer format version.
class PageArchiveReader {
public:
    static ArchivedReport read(const QString& fileName);
    /// Hands the pages to a sink one by one (to print or convert without holding them all).
    static RunInfo readInto(const QString& fileName, PageSink& sink);
};

} // namespace korva
