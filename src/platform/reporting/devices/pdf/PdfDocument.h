// A PDF document written page by page to a device.
#pragma once

#include "PdfFile.h"
#include "PdfOutline.h"
#include "PdfPageContent.h"
#include "PdfResources.h"

#include <QDateTime>
#include <QIODevice>
#include <QString>

#include <vector>

namespace korva::pdf {

/// What the document information dictionary tells a reader about the file.
struct DocumentProperties {
    QString title;
    QString subject;
    QDateTime created;
};

/// Pages go to the file as they are added and are not kept; fonts are embedded as subsets of
/// the glyphs used when the document is finished.
class PdfDocument {
public:
    PdfDocument(QIODevice& device, const QString& fileName, DocumentProperties properties,
                DeflateQueue::Where compression = DeflateQueue::Where::CallerThread);

    void addPage(const Page& page);
    /// Writes what the pages share and the file's closing parts. A document without pages gets
    /// one blank A4 page, so the file still opens.
    void finish();

private:
    /// Writes a page; returns its object number.
    int addPage(QSizeF paperMm, const QByteArray& content);

    PdfFile m_file;
    PdfResources m_resources;
    PdfPageContent m_content;
    PdfOutline m_outline;
    DocumentProperties m_properties;
    int m_pagesId = 0;
    std::vector<int> m_pages;
};

} // namespace korva::pdf
