// One PNG image per page at a chosen resolution.
#pragma once

#include "platform/reporting/page/OutputDevice.h"

#include <QString>

#include <memory>
#include <vector>

class QTemporaryFile;

namespace korva {

/// Writes the pages as one set, like the PDF and the archive: every page goes to a temporary
/// file beside its image, and only finish() puts them all in place and removes the pages an
/// earlier, longer run left after the last one. A run that fails (a full disk) leaves the
/// earlier set as it was.
class PngDevice : public OutputDevice {
public:
    PngDevice(QString fileName, int dotsPerInch);
    ~PngDevice() override;

    /// The file of the page at a position (1, 2, ...).
    QString fileFor(int position) const;

    void begin(const RunInfo& info) override;
    void addPage(Page page) override;
    void finish() override;

private:
    QString m_fileName;
    int m_dotsPerInch;
    /// The pages written so far, in order, not yet in place.
    std::vector<std::unique_ptr<QTemporaryFile>> m_pages;
};

} // namespace korva
