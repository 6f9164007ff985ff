// Printer output through QPrinter (kept apart: printing pulls in Qt Widgets).
#pragma once

#include "platform/reporting/devices/DeviceRegistry.h"
#include "platform/reporting/page/OutputDevice.h"
#include "platform/reporting/page/PagePainter.h"

#include <QPainter>

#include <memory>

class QPrinter;

namespace korva {

/// Draws pages on a printer as they come, one print job per output. Each page sets the paper
/// size and orientation it was laid out for; drawing starts at the paper's corner.
class PrinterDevice : public OutputDevice {
public:
    /// Prints on a printer the caller has set up (for instance through a print dialog).
    explicit PrinterDevice(QPrinter& printer);
    /// Prints on a printer of its own.
    explicit PrinterDevice(std::unique_ptr<QPrinter> printer);
    ~PrinterDevice() override;

    void begin(const RunInfo& info) override;
    void addPage(Page page) override;
    void finish() override;

private:
    void setPaper(QSizeF paperMm);

    std::unique_ptr<QPrinter> m_owned;
    QPrinter* m_printer;
    QPainter m_painter;
    std::unique_ptr<PagePainter> m_pagePainter;
    int m_pages = 0;
};

/// Adds "Printer" to a registry: the system's default printer, or the PDF file named by the
/// options' fileName when one is given.
void addPrinterDevice(DeviceRegistry& registry);

} // namespace korva
