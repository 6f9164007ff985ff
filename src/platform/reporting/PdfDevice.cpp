/*
 * Paints pages through one QPainter onto a QPdfWriter whose bytes go to a QSaveFile. begin()
 * creates these helpers and must come first; addPage() starts the painter on the first page and
 * adds a PDF page for each later one; finish() ends the painter, drops the writer and commits the
 * file.
 */
#include "PdfDevice.h"

#include "ReportError.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// Fine enough that positions round to well under a hundredth of a millimetre.
constexpr int pdfResolution = 1200;

} // namespace

PdfDevice::PdfDevice(QString fileName)
    : m_fileName(std::move(fileName)) {}

PdfDevice::~PdfDevice() {
    // An unfinished run leaves the painter active, so it is ended here while the writer and file
    // still exist. Destroying the uncommitted QSaveFile then discards its temporary.
    if (m_painter.isActive())
        m_painter.end();
}

void PdfDevice::begin(const RunInfo& info) {
    m_title = info.documentName.isEmpty() ? info.reportName : info.documentName;
    m_file = std::make_unique<QSaveFile>(m_fileName);
    if (!m_file->open(QIODevice::WriteOnly))
        throw ReportError(
            u"Cannot write the PDF file \"%1\": %2"_s.arg(m_fileName, m_file->errorString()));
    m_writer = std::make_unique<QPdfWriter>(m_file.get());
    m_writer->setResolution(pdfResolution);
    m_writer->setTitle(m_title);
    m_writer->setCreator(u"Korva report engine"_s);
    m_pagePainter = std::make_unique<PagePainter>(pdfResolution / 25.4);
    m_pages = 0;
}

void PdfDevice::setPaper(QSizeF paperMm) {
    const bool landscape = paperMm.width() > paperMm.height();
    // QPageSize gets the portrait size and the layout turns it: paper of 297 x 210 mm becomes 210
    // x 297 with Landscape.
    const QPageSize size(landscape ? paperMm.transposed() : paperMm, QPageSize::Millimeter);
    m_writer->setPageLayout(QPageLayout(
        size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
}

void PdfDevice::addPage(Page page) {
    if (m_pages == 0) {
        // Set before the painter begins, because that opens the first PDF page with the current
        // layout.
        setPaper(page.paperMm());
        if (!m_painter.begin(m_writer.get()))
            throw ReportError(u"Cannot write the PDF file \"%1\"."_s.arg(m_fileName));
    } else {
        setPaper(page.paperMm());
        m_writer->newPage();
    }
    m_pagePainter->paint(m_painter, page);
    ++m_pages;
}

void PdfDevice::finish() {
    if (m_pages == 0) {
        // A report without pages still gives a readable file of one blank page.
        if (!m_painter.begin(m_writer.get()))
            throw ReportError(u"Cannot write the PDF file \"%1\"."_s.arg(m_fileName));
    }
    const bool ended = m_painter.end();
    // The writer goes before the commit because it writes into m_file, which stays until the end
    // for its error text.
    m_writer.reset();
    if (!ended || !m_file->commit())
        throw ReportError(
            u"Cannot finish the PDF file \"%1\": %2"_s.arg(m_fileName, m_file->errorString()));
    m_file.reset();
}

} // namespace korva
