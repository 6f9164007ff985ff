// The one print job of every window: the print dialog, then the report generated anew onto the
// printer, a PDF file or a page archive, with a cancel dialog.
#include "ReportPrintJob.h"

#include "PrintDefaults.h"
#include "PrinterDevice.h"
#include "platform/reporting/devices/PdfDevice.h"
#include "platform/reporting/devices/archive/PageArchiveWriter.h"
#include "platform/reporting/page/PageSource.h"
#include "platform/reporting/template/ReportError.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QScopeGuard>

#include <algorithm>
#include <limits>
#include <memory>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// Passes on the pages first..last (from 1) of what the generator makes. The target begins with
/// the first page it gets: a range past the end starts no print job and writes no file.
class PageRangeSink : public PageSink {
public:
    PageRangeSink(OutputDevice& target, const RunInfo& run, int first, int last)
        : m_target(target)
        , m_run(run)
        , m_first(first)
        , m_last(last) {}

    void addPage(Page page) override {
        ++m_made;
        if (m_made >= m_first && m_made <= m_last) {
            if (m_sent == 0)
                m_target.begin(m_run);
            m_target.addPage(std::move(page));
            ++m_sent;
        }
    }
    int made() const { return m_made; }
    int sent() const { return m_sent; }
    bool pastRange() const { return m_made >= m_last; }

private:
    OutputDevice& m_target;
    const RunInfo& m_run;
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

/// How long pages are made before the window handles its events again.
constexpr qint64 eventIntervalMs = 25;

QString generatingText(int page) {
    return u"Gerando página %1..."_s.arg(page);
}

} // namespace

QString resolveDocumentsPath(const QString& templateFileName) {
    QString path = templateFileName;
    path.replace(u"($MyDocuments)"_s, defaultOutputFolder());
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

int runPrintJob(PageSource& source, const PrintRequest& request, QWidget* parent) {
    const RunInfo run = source.runInfo();
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(run.documentName);
    const QString defaultFile = resolveDocumentsPath(
        source.defaultFileName().isEmpty() ? u"($MyDocuments)\\%1.pdf"_s.arg(run.documentName)
                                           : source.defaultFileName());
    // Without a printer the dialog can only print to a file: it then offers the default name.
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        printer.setOutputFileName(defaultFile);
    // The printer, file and options chosen last in this run of the host come back.
    restorePrintChoices(printer);
    const bool accepted =
        request.setup ? request.setup(printer, request.pageCount)
                      : showPrintDialog(printer, request.pageCount, request.currentPage, parent);
    if (!accepted)
        return 0;
    rememberPrintChoices(printer);

    const PrintTarget target = printTargetFor(printer, defaultFile);
    const std::unique_ptr<OutputDevice> device = deviceFor(target, printer);
    int first = 1;
    int last = std::numeric_limits<int>::max();
    const bool rangeChosen = printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0;
    if (rangeChosen) {
        first = printer.fromPage();
        last = std::max(first, printer.toPage());
    } else if (printer.printRange() == QPrinter::CurrentPage && request.currentPage > 0) {
        first = last = request.currentPage;
    }

    QProgressDialog progress(generatingText(1), u"Cancelar"_s, 0, 0, parent);
    progress.setObjectName(u"CancelDialog"_s);
    progress.setWindowTitle(run.documentName);
    progress.setWindowModality(Qt::WindowModal);
    // Shown at once: a dialog whose value is never set (a busy one) shows itself only after its
    // default 4 s, whatever its minimum duration, so a shorter print could not be cancelled and
    // never showed its count.
    progress.show();
    if (request.cancelled)
        QObject::connect(&progress, &QProgressDialog::canceled, request.cancelled);
    // Whatever ends the pages early (Cancelar, an error of the report) withdraws a print job;
    // a file device dropped unfinished leaves no file and the earlier one as it was.
    bool complete = false;
    const auto withdraw = qScopeGuard([&] {
        if (!complete && target.kind == PrintTarget::Kind::Printer)
            printer.abort();
    });

    PageRangeSink pages(*device, run, first, last);
    source.start(pages);
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    // Stops after the last page of the range: the pages after it are not needed.
    while (!pages.pastRange() && source.step()) {
        if (sinceEvents.elapsed() >= eventIntervalMs) {
            progress.setLabelText(generatingText(pages.made() + 1));
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
        // Also a click handled while the report ran a query.
        if (progress.wasCanceled())
            return 0;
    }
    if (pages.sent() == 0) {
        if (rangeChosen)
            throw ReportError(pageRangeBeyondReport(pages.made(), first));
        // A report without pages still gives its (empty) output.
        device->begin(run);
    }
    device->finish();
    complete = true;
    return pages.sent();
}

bool showPrintDialog(QPrinter& printer, int pageCount, int currentPage, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, currentPage > 0);
    // While pages are still being made the last page number is not known yet.
    dialog.setMinMax(1, pageCount > 0 ? pageCount : 999999);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace korva
