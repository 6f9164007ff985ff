// A page archive opened through its page index: any page read on demand, at once.
#include "IndexedPageArchive.h"

#include "ArchiveContents.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// Bytes of one page entry of the index (offset, definitions before it) and of one definition
/// entry (offset).
constexpr std::uint64_t pageEntrySize = 8 + 4;
constexpr std::uint64_t definitionEntrySize = 8;

} // namespace

// Building ArchiveContents reads the header at the device's current position, so a bad header
// throws from this constructor. m_owned is declared before m_contents and therefore outlives it,
// as the device reference held there needs.
IndexedPageArchive::IndexedPageArchive(std::unique_ptr<QIODevice> owned, QIODevice& device,
                                       const QString& fileName)
    : m_owned(std::move(owned))
    , m_device(device)
    , m_contents(std::make_unique<ArchiveContents>(device, fileName)) {}

// Defined here because the class header only forward-declares ArchiveContents, and unique_ptr
// needs the complete type to delete it.
IndexedPageArchive::~IndexedPageArchive() = default;

std::unique_ptr<IndexedPageArchive> IndexedPageArchive::open(const QString& fileName) {
    std::unique_ptr<QFile> file = openArchiveFile(fileName);
    // Taken before the move: function arguments have no fixed evaluation order, so dereferencing
    // `file` inside the call could meet a null pointer.
    QIODevice& device = *file;
    return openOn(std::move(file), device, fileName);
}

std::unique_ptr<IndexedPageArchive> IndexedPageArchive::open(QIODevice& device,
                                                             const QString& fileName) {
    return openOn(nullptr, device, fileName);
}

std::unique_ptr<IndexedPageArchive> IndexedPageArchive::openOn(std::unique_ptr<QIODevice> owned,
                                                               QIODevice& device,
                                                               const QString& fileName) {
    // make_unique cannot reach the private constructor.
    std::unique_ptr<IndexedPageArchive> archive(
        new IndexedPageArchive(std::move(owned), device, fileName));
    // Returning null also destroys the half-built archive, which closes a file opened by name but
    // leaves a caller's device open.
    if (archive->m_contents->version() < archive::indexedVersion)
        return nullptr;
    archive->readIndex();
    return archive;
}

// Records are read at the device's position, so each jump goes through here and a failed one ends
// in a ReportError.
void IndexedPageArchive::seek(qint64 offset) {
    if (!m_device.seek(offset))
        m_contents->fail(u"it cannot be read at byte %1"_s.arg(offset));
}

// Works from the fixed-size tail: first the end record, then the index it points to, then the run
// at the front. Each step supplies the bounds for the next.
void IndexedPageArchive::readIndex() {
    const ArchiveContents& contents = *m_contents;
    const qint64 size = m_device.size();
    // Also keeps the offset limits below from going negative, which the unsigned cast would turn
    // into a huge upper limit.
    if (size < archive::headerSize + archive::recordHeaderSize + archive::indexedEndSize)
        contents.fail(u"it is cut short"_s);
    const qint64 endOffset = size - archive::indexedEndSize;
    seek(endOffset);
    const ArchiveRecord end = contents.readRecord(size);
    quint32 pages = 0;
    quint64 indexOffset = 0;
    const auto endIn = ArchiveContents::payloadStream(end.payload);
    *endIn >> pages >> indexOffset;
    // The two values read above are used only past this test; the exact payload size means both
    // were there in full.
    if (end.type != static_cast<quint8>(archive::Record::End) ||
        end.payload.size() != archive::indexedEndSize - archive::recordHeaderSize)
        contents.fail(u"its end record is missing or damaged: it is cut short"_s);
    // Compared unsigned, before the cast to qint64, so a value beyond the signed range is refused
    // instead of turning negative. The upper limit leaves room for a record header before the end
    // record.
    if (indexOffset < static_cast<quint64>(archive::headerSize) ||
        indexOffset > static_cast<quint64>(endOffset - archive::recordHeaderSize))
        contents.fail(
            u"its page index is said to start at byte %1, outside the file"_s.arg(indexOffset));
    m_indexOffset = static_cast<qint64>(indexOffset);
    seek(m_indexOffset);
    const ArchiveRecord index = contents.readRecord(endOffset);
    if (index.type != static_cast<quint8>(archive::Record::Index))
        contents.fail(u"there is no page index at byte %1"_s.arg(indexOffset));
    if (m_device.pos() != endOffset)
        contents.fail(u"its page index does not reach its end record"_s);
    const auto in = ArchiveContents::payloadStream(index.payload);
    readIndexEntries(*in, index.payload.size());
    if (m_pages.size() != pages)
        contents.fail(
            u"its page index lists %1 pages where the archive holds %2"_s.arg(m_pages.size())
                .arg(pages));
    // The run's records end where the first definition or page starts. With a definition at 300, a
    // page at 500 and the index at 900, reading stops at 300; with neither pages nor definitions
    // it stops at the index.
    readRun(std::min({m_indexOffset, m_pages.empty() ? m_indexOffset : m_pages.front().offset,
                      m_definitions.empty() ? m_indexOffset : m_definitions.front()}));
}

// The payload is a page count, the page entries, a definition count and the definition offsets.
// m_indexOffset must be set before the call, since offsets are held against it.
void IndexedPageArchive::readIndexEntries(QDataStream& in, qint64 payloadSize) {
    const ArchiveContents& contents = *m_contents;
    const auto damaged = [&contents](const QString& what) {
        contents.fail(u"its page index is damaged: %1"_s.arg(what));
    };
    // Counts are checked against the payload before anything is allocated; offsets against
    // the file, in order, before any is used.
    const auto payload = static_cast<std::uint64_t>(payloadSize);
    // The last offset at which a record header still fits before the index.
    const qint64 lastRecordStart = m_indexOffset - archive::recordHeaderSize;
    quint32 pageCount = 0;
    in >> pageCount;
    // The final 4 is the definition count, which must fit as well. A 32-bit count cannot make the
    // 64-bit product wrap.
    if (4 + std::uint64_t{pageCount} * pageEntrySize + 4 > payload)
        damaged(u"it claims %1 pages, more than it holds"_s.arg(pageCount));
    m_pages.reserve(pageCount);
    for (quint32 i = 0; i < pageCount; ++i) {
        quint64 offset = 0;
        quint32 definitions = 0;
        in >> offset >> definitions;
        // One less than the header's size, so that the strict comparison admits a first record
        // directly after the header. Later offsets must exceed the one before, which rules out
        // duplicates.
        const qint64 previous = m_pages.empty() ? archive::headerSize - 1 : m_pages.back().offset;
        if (offset <= static_cast<quint64>(previous) ||
            offset > static_cast<quint64>(lastRecordStart))
            damaged(u"page %1 is said to start at byte %2"_s.arg(i + 1).arg(offset));
        if (!m_pages.empty() && definitions < m_pages.back().definitions)
            damaged(u"page %1 has fewer definitions before it than page %2"_s.arg(i + 1).arg(i));
        m_pages.push_back({static_cast<qint64>(offset), definitions});
    }
    quint32 definitionCount = 0;
    in >> definitionCount;
    // An exact match here, so leftover bytes are refused too: 2 pages and 3 definitions need 4 +
    // 24 + 4 + 24 = 56 bytes.
    if (4 + std::uint64_t{pageCount} * pageEntrySize + 4 +
            std::uint64_t{definitionCount} * definitionEntrySize !=
        payload)
        damaged(u"it claims %1 definitions where it holds %2 bytes"_s.arg(definitionCount)
                    .arg(payloadSize));
    m_definitions.reserve(definitionCount);
    for (quint32 i = 0; i < definitionCount; ++i) {
        quint64 offset = 0;
        in >> offset;
        const qint64 previous =
            m_definitions.empty() ? archive::headerSize - 1 : m_definitions.back();
        if (offset <= static_cast<quint64>(previous) ||
            offset > static_cast<quint64>(lastRecordStart))
            damaged(u"definition %1 is said to start at byte %2"_s.arg(i + 1).arg(offset));
        m_definitions.push_back(static_cast<qint64>(offset));
    }
    if (in.status() != QDataStream::Ok)
        damaged(u"it is cut short"_s);
    // Each page's definitions are the records before it, and only those.
    for (std::size_t i = 0; i < m_pages.size(); ++i) {
        const PageEntry& page = m_pages[i];
        // The size test comes first because it keeps the lookups in range. With definitions at 40,
        // 90 and 200, a page at 150 must claim 2: claiming 1 fails because 90 lies before the
        // page, and claiming 3 fails because 200 lies after it.
        if (page.definitions > m_definitions.size() ||
            (page.definitions > 0 && m_definitions[page.definitions - 1] >= page.offset) ||
            (page.definitions < m_definitions.size() &&
             m_definitions[page.definitions] <= page.offset))
            damaged(u"the definitions before page %1 do not match the file"_s.arg(i + 1));
    }
}

// Reads the records between the header and `end`, passing over types other than Run and Writer.
// `end` also limits each record's length, so none may reach into the first definition or page.
void IndexedPageArchive::readRun(qint64 end) {
    seek(archive::headerSize);
    QString writtenBy;
    while (m_device.pos() < end) {
        const ArchiveRecord record = m_contents->readRecord(end);
        const auto in = ArchiveContents::payloadStream(record.payload);
        if (record.type == static_cast<quint8>(archive::Record::Run))
            m_run = archive::readRun(*in);
        else if (record.type == static_cast<quint8>(archive::Record::Writer))
            *in >> writtenBy;
        if (in->status() != QDataStream::Ok)
            m_contents->fail(u"a record in it is damaged"_s);
    }
    // Set after the loop because a Run record replaces m_run as a whole and would wipe a name
    // stored earlier.
    m_run.writtenBy = writtenBy;
}

// Definitions are read once, in file order, and stay in the shared table. After a page with 5
// definitions before it, a page with 3 reads none, and one with 7 reads only the sixth and
// seventh.
Page IndexedPageArchive::page(int index) {
    if (index < 0 || index >= pageCount())
        m_contents->fail(u"it has no page %1"_s.arg(index + 1));
    const PageEntry& entry = m_pages[static_cast<std::size_t>(index)];
    for (; m_definitionsRead < entry.definitions; ++m_definitionsRead) {
        seek(m_definitions[m_definitionsRead]);
        if (!m_contents->addDefinition(m_contents->readRecord(m_indexOffset)))
            m_contents->fail(u"its page index points at a record that is not a definition"_s);
    }
    // Needed even when no definition was read, since an earlier call leaves the device wherever
    // its last record ended.
    seek(entry.offset);
    const ArchiveRecord record = m_contents->readRecord(m_indexOffset);
    if (record.type != static_cast<quint8>(archive::Record::Page))
        m_contents->fail(u"its page index points at a record that is not a page"_s);
    return m_contents->readPage(record);
}

} // namespace korva
