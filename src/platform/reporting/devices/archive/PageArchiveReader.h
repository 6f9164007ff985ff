// Reads a page archive back into the pages it holds.
#pragma once

#include "platform/reporting/page/PageSink.h"
#include "platform/reporting/page/RunInfo.h"

#include <QString>

#include <vector>

class QIODevice;

namespace korva {

struct ArchivedReport {
    RunInfo run;
    std::vector<Page> pages;
};

/// Throws ReportError for a file that is not a page archive, is damaged or cut short, or comes
/// from a newer format version. Every length, count, index, size and coordinate is checked
/// against the file and the format's limits before it is used (README.md beside this file),
/// so a hostile archive is refused, memory stays bounded by the file's size, and every page
/// handed on is safe to draw.
class PageArchiveReader {
public:
    static ArchivedReport read(const QString& fileName);
    /// Hands the pages to a sink one by one (to print or convert without holding them all).
    static RunInfo readInto(const QString& fileName, PageSink& sink);
    /// The same from an open device; `fileName` names it in messages.
    static RunInfo readInto(QIODevice& device, const QString& fileName, PageSink& sink);
};

} // namespace korva
