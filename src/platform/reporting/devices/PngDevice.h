// One PNG image per page at a chosen resolution.
#pragma once

#include "platform/reporting/page/OutputDevice.h"

#include <QString>

namespace korva {

class PngDevice : public OutputDevice {
public:
    PngDevice(QString fileName, int dotsPerInch);

    /// The file of the page at a position (1, 2, ...).
    QString fileFor(int position) const;

    void begin(const RunInfo& info) override;
    void addPage(Page page) override;
    void finish() override {}

private:
    QString m_fileName;
    int m_dotsPerInch;
    int m_position = 0;
};

} // namespace korva
