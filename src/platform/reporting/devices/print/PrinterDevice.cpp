/*
 * Paints report pages one after another through a single QPainter on a QPrinter. The calls go
 * begin(), addPage() for each page, then finish(). The painter starts only with the first page,
 * because the paper must be set before the job opens, so a run without pages opens no job here.
 * Failures of the printer surface as ReportError from addPage() and finish().
 */
#include "PrinterDevice.h"

#include "platform/reporting/template/ReportError.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace korva {

PrinterDevice::PrinterDevice(QPrinter& printer)
    : m_printer(&printer) {}

// m_owned is declared before m_printer, so it already holds the printer when m_printer is taken
// from it.
PrinterDevice::PrinterDevice(std::unique_ptr<QPrinter> printer)
    : m_owned(std::move(printer))
    , m_printer(m_owned.get()) {}

// Closes a job that finish() did not end, for instance after an exception, while the printer still
// exists. A caller's own printer must therefore outlive the device.
PrinterDevice::~PrinterDevice() {
    if (m_painter.isActive())
        m_painter.end();
}

void PrinterDevice::begin(const RunInfo& info) {
    m_printer->setDocName(info.documentName);
    m_printer->setFullPage(true);
    m_pages = 0;
}

void PrinterDevice::setPaper(QSizeF paperMm) {
    // QPageSize describes the upright sheet and the orientation turns it: paper of 297 x 210 mm
    // becomes 210 x 297 mm with Landscape. Square paper counts as portrait.
    const bool landscape = paperMm.width() > paperMm.height();
    m_printer->setPageLayout(QPageLayout(
        QPageSize(landscape ? paperMm.transposed() : paperMm, QPageSize::Millimeter),
        landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

void PrinterDevice::addPage(Page page) {
    // Set before the page is started below, so that the new page already has its own size.
    setPaper(page.paperMm());
    if (m_pages == 0) {
        if (!m_painter.begin(m_printer))
            throw ReportError(u"Cannot start printing on \"%1\"."_s.arg(m_printer->printerName()));
        // Dots per millimetre: 1200 dpi gives about 47.2.
        m_pagePainter = std::make_unique<PagePainter>(m_printer->resolution() / 25.4);
    } else if (!m_printer->newPage()) {
        throw ReportError(
            u"The printer \"%1\" refused a new page."_s.arg(m_printer->printerName()));
    }
    m_pagePainter->paint(m_painter, page);
    ++m_pages;
}

void PrinterDevice::finish() {
    if (m_painter.isActive() && !m_painter.end())
        throw ReportError(u"Printing on \"%1\" failed."_s.arg(m_printer->printerName()));
}

void addPrinterDevice(DeviceRegistry& registry) {
    registry.add(u"Printer"_s, [](const DeviceOptions& options) {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!options.fileName.isEmpty()) {
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(options.fileName);
        }
        return std::make_unique<PrinterDevice>(std::move(printer));
    });
}

} // namespace korva
