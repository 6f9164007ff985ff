/*
 * Builds a PDF front to back: each page is rendered to a content stream and written at once, and
 * only its object number is kept for the page tree. What pages share goes out in the closing step,
 * so a page names the page tree and the resources by object numbers fixed beforehand. The closing
 * step has to come once, after the last page, because it ends with the cross-reference table.
 */
#include "PdfDocument.h"

#include "PdfSyntax.h"
#include "platform/core/ProductVersion.h"

namespace korva::pdf {

namespace {

const QSizeF blankPaperMm(210.0, 297.0);

} // namespace

// The members build on each other in declaration order: resources write to the file, and page
// content draws on the resources. The page tree's number is reserved here because every page names
// it as /Parent long before the tree is written.
PdfDocument::PdfDocument(QIODevice& device, const QString& fileName, DocumentProperties properties,
                         DeflateQueue::Where compression)
    : m_file(device, fileName, compression)
    , m_resources(m_file)
    , m_content(m_resources)
    , m_properties(std::move(properties))
    , m_pagesId(m_file.reserve()) {}

void PdfDocument::addPage(const Page& page) {
    // The inner call runs first, since the outline's entries need the number of the page they lead
    // to.
    m_outline.addPage(page, addPage(page.paperMm(), m_content.render(page)));
}

int PdfDocument::addPage(QSizeF paperMm, const QByteArray& content) {
    const int contentId = m_file.reserve();
    m_file.writeStream(contentId, {}, content);
    const int pageId = m_file.reserve();
    // /MediaBox is in points, so A4 comes out at about 595.28 by 841.89.
    QByteArray page = "<</Type/Page/Parent " + QByteArray::number(m_pagesId) + " 0 R/MediaBox[0 0 ";
    appendNumber(page, paperMm.width() * pointsPerMm);
    page.append(' ');
    appendNumber(page, paperMm.height() * pointsPerMm);
    page.append("]/Resources " + QByteArray::number(m_resources.objectId()) + " 0 R/Contents " +
                QByteArray::number(contentId) + " 0 R>>");
    m_file.writeObject(pageId, page);
    m_pages.push_back(pageId);
    return pageId;
}

void PdfDocument::finish() {
    if (m_pages.empty())
        addPage(blankPaperMm, {});
    // Comes after the last page, blank one included, because fonts are cut down to the glyphs used
    // up to now. The result is needed for the catalog below.
    const bool needsPdf16 = m_resources.write();

    QByteArray kids;
    // Ten bytes hold a five-digit reference such as "12345 0 R "; longer numbers just make the
    // array grow.
    kids.reserve(static_cast<qsizetype>(m_pages.size()) * 10);
    for (const int page : m_pages)
        kids.append(QByteArray::number(page) + " 0 R ");
    m_file.writeObject(m_pagesId, "<</Type/Pages/Count " + QByteArray::number(m_pages.size()) +
                                      "/Kids[" + kids + "]>>");

    const int info = m_file.reserve();
    QByteArray entries;
    if (!m_properties.title.isEmpty())
        entries += "/Title" + textString(m_properties.title);
    if (!m_properties.subject.isEmpty())
        entries += "/Subject" + textString(m_properties.subject);
    m_file.writeObject(info, "<<" + entries + "/Creator(Korva report engine)/Producer" +
                                 textString(productVersion()) + "/CreationDate(" +
                                 date(m_properties.created) + ")>>");
    QByteArray catalogEntries = "/Pages " + QByteArray::number(m_pagesId) + " 0 R";
    if (!m_outline.isEmpty()) {
        // A report with an outline opens with it shown: it is the way through a long report.
        catalogEntries += "/Outlines " + QByteArray::number(m_outline.write(m_file)) +
                          " 0 R/PageMode/UseOutlines";
    }
    // The file header has already gone out as 1.4; a /Version in the catalog overrides it.
    if (needsPdf16)
        catalogEntries += "/Version/1.6";
    const int catalog = m_file.reserve();
    m_file.writeObject(catalog, "<</Type/Catalog" + catalogEntries + ">>");
    m_file.finish(catalog, info);
}

} // namespace korva::pdf
