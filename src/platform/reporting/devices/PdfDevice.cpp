#include "PdfDevice.h"

#include "platform/reporting/devices/pdf/PdfDocument.h"
#include "platform/reporting/template/ReportError.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace korva {

PdfDevice::PdfDevice(QString fileName)
    : m_fileName(std::move(fileName)) {}

PdfDevice::~PdfDevice() = default;

void PdfDevice::begin(const RunInfo& info) {
    m_file = std::make_unique<QSaveFile>(m_fileName);
    if (!m_file->open(QIODevice::WriteOnly))
        throw ReportError(
            u"Cannot write the PDF file \"%1\": %2"_s.arg(m_fileName, m_file->errorString()));
    m_document = std::make_unique<pdf::PdfDocument>(
        *m_file, m_fileName, info.documentName.isEmpty() ? info.reportName : info.documentName,
        QDateTime::currentDateTime());
}

void PdfDevice::addPage(Page page) {
    m_document->addPage(page);
}

void PdfDevice::finish() {
    m_document->finish();
    m_document.reset();
    if (!m_file->commit())
        throw ReportError(
            u"Cannot finish the PDF file \"%1\": %2"_s.arg(m_fileName, m_file->errorString()));
    m_file.reset();
}

} // namespace korva
