// What a print request starts from: the last choices of this run, a folder that exists.
#include "PrintDefaults.h"

#include <QDir>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

#include <optional>

using namespace Qt::StringLiterals;

namespace korva {
namespace {

// The initial values here are not applied to a printer: the only struct stored in lastChoices()
// comes from rememberPrintChoices, which sets each field first.
struct PrintChoices {
    QPrinter::OutputFormat format = QPrinter::NativeFormat;
    QString printerName;
    QString fileName;
    int copies = 1;
    bool collate = true;
    QPrinter::ColorMode colorMode = QPrinter::Color;
    QPrinter::DuplexMode duplex = QPrinter::DuplexNone;
    QPrinter::PageOrder pageOrder = QPrinter::FirstPageFirst;
};

// The one store the functions below share, created on first use. An empty optional means that no
// choices are kept, which differs from choices that equal the defaults.
std::optional<PrintChoices>& lastChoices() {
    static std::optional<PrintChoices> choices;
    return choices;
}

} // namespace

void restorePrintChoices(QPrinter& printer) {
    const std::optional<PrintChoices>& last = lastChoices();
    if (!last)
        return;
    if (last->format == QPrinter::PdfFormat) {
        // The format first: a file name not ending in ".pdf" leaves the format as it is.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(last->fileName);
    } else if (!QPrinterInfo::printerInfo(last->printerName).isNull()) {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(last->printerName);
    }
    // These are applied even when the remembered printer is no longer installed. The printer then
    // keeps the destination it came with but still gets, say, the 3 copies chosen last time.
    printer.setCopyCount(last->copies);
    printer.setCollateCopies(last->collate);
    printer.setColorMode(last->colorMode);
    printer.setDuplex(last->duplex);
    printer.setPageOrder(last->pageOrder);
}

void rememberPrintChoices(const QPrinter& printer) {
    PrintChoices choices;
    // Both names are kept, but the format decides which one restorePrintChoices reads: the file
    // name for PDF, the printer name otherwise.
    choices.format = printer.outputFormat();
    choices.printerName = printer.printerName();
    choices.fileName = printer.outputFileName();
    choices.copies = printer.copyCount();
    choices.collate = printer.collateCopies();
    choices.colorMode = printer.colorMode();
    choices.duplex = printer.duplex();
    choices.pageOrder = printer.pageOrder();
    lastChoices() = choices;
}

void forgetPrintChoices() {
    lastChoices().reset();
}

QString defaultOutputFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The empty test has to come first, because QDir takes an empty path as the current directory,
    // which would pass as existing.
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

QString pageRangeBeyondReport(int pageCount, int firstPage) {
    // With 3 pages and a range from page 5 this gives "O relatório tem 3 páginas; não há página 5
    // para imprimir. Nada foi impresso."
    const QString pages = pageCount == 1 ? u"1 página"_s : u"%1 páginas"_s.arg(pageCount);
    return u"O relatório tem %1; não há página %2 para imprimir. Nada foi impresso."_s.arg(pages)
        .arg(firstPage);
}

} // namespace korva
