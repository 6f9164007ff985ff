/*
 * Writes each page as an archive record at the end of a temporary file and decodes it again on
 * demand. Adding a page also feeds the search index and the outline; reading one tries the list of
 * recently used pages first, then the file at the offset and length in m_index. Both paths put the
 * page at the front of that list through keep. The first page supplies the stamp table that
 * decoding later needs.
 */
#include "PageStore.h"

#include "platform/reporting/devices/archive/ArchiveCodec.h"
#include "platform/reporting/template/ReportError.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva {

PageStore::PageStore(int decodedPages)
    : m_capacity(std::max(1, decodedPages))
    , m_file(QDir::tempPath() + u"/korva-preview-XXXXXX.pages"_s) {}

PageStore::~PageStore() = default;

void PageStore::fail(const QString& what) const {
    throw ReportError(u"The preview cannot %1 its page file \"%2\": %3"_s.arg(
        what, m_file.fileName(), m_file.errorString()));
}

void PageStore::addPage(Page page) {
    if (!m_stamps)
        m_stamps = page.sharedStamps();
    else if (m_stamps != page.sharedStamps())
        throw ReportError(u"The pages of one preview must come from one report."_s);
    // The file is created with the first page, so an empty store leaves none on disk.
    if (!m_file.isOpen() && !m_file.open())
        fail(u"create"_s);

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        archive::prepare(out);
        archive::writePage(out, page);
    }
    // Reads move the file position; pages always go to the end.
    if (!m_file.seek(m_fileSize) || m_file.write(bytes) != bytes.size())
        fail(u"write"_s);
    m_textIndex.add(page);
    // m_index does not hold this page yet, so count() is its index: 0 for the first page. The
    // outline must therefore be filled before the push below.
    for (const OutlineEntry& entry : page.outline())
        m_outline.push_back({count(), m_nesting.add(entry.level), entry});
    m_index.push_back({m_fileSize, static_cast<quint32>(bytes.size())});
    m_fileSize += bytes.size();
    // The page is moved away last, after its texts and outline were read.
    keep(count() - 1, std::make_shared<const Page>(std::move(page)));
}

std::shared_ptr<const Page> PageStore::page(int index) {
    const auto found = std::find_if(m_decoded.begin(), m_decoded.end(),
                                    [index](const auto& entry) { return entry.first == index; });
    if (found != m_decoded.end()) {
        // splice relinks the node without copying it, so `found` stays valid.
        m_decoded.splice(m_decoded.begin(), m_decoded, found);
        return found->second;
    }
    const Entry& entry = m_index.at(static_cast<std::size_t>(index));
    if (!m_file.seek(entry.offset))
        fail(u"read"_s);
    const QByteArray bytes = m_file.read(entry.length);
    // A short read counts as a failure, like the stream status below, so a broken record never
    // reaches the decoded list.
    if (bytes.size() != static_cast<qsizetype>(entry.length))
        fail(u"read"_s);
    QDataStream in(bytes);
    archive::prepare(in);
    auto decoded =
        std::make_shared<const Page>(archive::readPage(in, m_stamps, archive::formatVersion));
    if (in.status() != QDataStream::Ok)
        fail(u"read"_s);
    keep(index, decoded);
    return decoded;
}

void PageStore::keep(int index, std::shared_ptr<const Page> page) {
    m_decoded.emplace_front(index, std::move(page));
    // One page comes in per call, so dropping one is enough. A caller still holding the dropped
    // page keeps it alive.
    if (static_cast<int>(m_decoded.size()) > m_capacity)
        m_decoded.pop_back();
}

std::size_t PageStore::memoryUsage() const {
    std::size_t total = m_index.capacity() * sizeof(Entry) + m_textIndex.memoryUsage() +
                        m_outline.capacity() * sizeof(StoredOutlineEntry);
    for (const StoredOutlineEntry& stored : m_outline)
        total += static_cast<std::size_t>(stored.entry.text.capacity()) * sizeof(QChar);
    for (const auto& [index, page] : m_decoded)
        total += sizeof(Page) + page->memoryUsage();
    return total;
}

} // namespace korva
