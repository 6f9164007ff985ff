// Sending a report to the printer the print dialog chose, with a cancel dialog.
#include "ReportPrintJob.h"

#include "PrinterDevice.h"
#include "platform/reporting/devices/PdfDevice.h"
#include "platform/reporting/devices/archive/PageArchiveWriter.h"
#include "platform/reporting/engine/ReportGenerator.h"
#include "platform/reporting/engine/ReportInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QPrinter>
#include <QProgressDialog>
#include <QStandardPaths>

#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// Passes on the pages first..last (from 1) of what the generator makes.
class PageRangeSink : public PageSink {
public:
    PageRangeSink(PageSink& target, int first, int last)
        : m_target(target)
        , m_first(first)
        , m_last(last) {}

    void addPage(Page page) override {
        ++m_made;
        if (m_made >= m_first && m_made <= m_last) {
            m_target.addPage(std::move(page));
            ++m_sent;
        }
    }
    int made() const { return m_made; }
    int sent() const { return m_sent; }
    bool pastRange() const { return m_made >= m_last; }

private:
    PageSink& m_target;
    int m_first;
    int m_last;
    int m_made = 0;
    int m_sent = 0;
};

std::unique_ptr<OutputDevice> deviceFor(const PrintTarget& target, QPrinter& printer) {
    switch (target.kind) {
    case PrintTarget::Kind::Pdf:
        return std::make_unique<PdfDevice>(target.fileName);
    case PrintTarget::Kind::Archive:
        return std::make_unique<PageArchiveWriter>(target.fileName);
    case PrintTarget::Kind::Printer:
        break;
    }
    return std::make_unique<PrinterDevice>(printer);
}

} // namespace

QString resolveDocumentsPath(const QString& templateFileName) {
    QString path = templateFileName;
    path.replace(u"($MyDocuments)"_s,
                 QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    path.replace(u'\\', u'/');
    return QDir::cleanPath(path);
}

PrintTarget printTargetFor(const QPrinter& printer, const QString& defaultFileName) {
    if (printer.outputFormat() != QPrinter::PdfFormat)
        return {};
    const QString fileName =
        printer.outputFileName().isEmpty() ? defaultFileName : printer.outputFileName();
    const bool archive = fileName.endsWith(u".raf"_s, Qt::CaseInsensitive);
    return {archive ? PrintTarget::Kind::Archive : PrintTarget::Kind::Pdf, fileName};
}

int printReportWithCancel(ReportInstance& report, QPrinter& printer, const RunInfo& info,
                          QWidget* parent) {
    RunInfo run = info;
    if (run.documentName.isEmpty())
        run.documentName = report.settings().documentName;
    if (run.reportName.isEmpty())
        run.reportName = report.name();
    const PrintTarget target =
        printTargetFor(printer, resolveDocumentsPath(report.settings().defaultFileName));
    const std::unique_ptr<OutputDevice> device = deviceFor(target, printer);

    int first = 1;
    int last = std::numeric_limits<int>::max();
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        first = printer.fromPage();
        last = std::max(first, printer.toPage());
    }

    QProgressDialog cancel(u"Imprimindo..."_s, u"Cancelar"_s, 0, 0, parent);
    cancel.setObjectName(u"CancelDialog"_s);
    cancel.setWindowTitle(run.documentName);
    cancel.setWindowModality(Qt::WindowModal);
    cancel.setMinimumDuration(0);

    device->begin(run);
    PageRangeSink pages(*device, first, last);
    ReportGenerator generator(report, pages);
    // Stops after the last page of the range: the pages after it are not needed.
    while (!pages.pastRange() && generator.step()) {
        cancel.setLabelText(u"Imprimindo página %1..."_s.arg(pages.made() + 1));
        QCoreApplication::processEvents();
        if (cancel.wasCanceled()) {
            // An unfinished file device leaves no file; a print job is withdrawn.
            if (target.kind == PrintTarget::Kind::Printer)
                printer.abort();
            return 0;
        }
    }
    device->finish();
    return pages.sent();
}

} // namespace korva
