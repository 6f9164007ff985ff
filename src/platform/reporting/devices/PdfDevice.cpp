/*
 * Writes pages as a PDF by passing them to a pdf::PdfDocument, whose output goes through an
 * OutputFile. begin() creates both and has to precede the other calls; finish() completes the
 * document, then commits the file.
 */
#include "PdfDevice.h"

#include "OutputFile.h"
#include "platform/reporting/devices/pdf/PdfDocument.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace korva {

PdfDevice::PdfDevice(QString fileName, Compression compression)
    : m_fileName(std::move(fileName))
    , m_compression(compression) {}

PdfDevice::~PdfDevice() = default;

void PdfDevice::begin(const RunInfo& info) {
    const QueueThread compression = m_compression == Compression::SecondCoreWhenThere
                                        ? workerWhenSecondCore()
                                        : QueueThread::CallerThread;
    // The file comes first because the document is given its device.
    m_file = std::make_unique<OutputFile>(m_fileName, u"the PDF file"_s);
    m_document = std::make_unique<pdf::PdfDocument>(
        m_file->device(), m_fileName,
        pdf::DocumentProperties{info.documentName.isEmpty() ? info.reportName : info.documentName,
                                runSubject(info), QDateTime::currentDateTime()},
        compression);
}

void PdfDevice::addPage(Page page) {
    m_document->addPage(page);
}

void PdfDevice::finish() {
    m_document->finish();
    // The document is destroyed before the commit, while the device it was given still exists.
    m_document.reset();
    m_file->commit();
    m_file.reset();
}

} // namespace korva
