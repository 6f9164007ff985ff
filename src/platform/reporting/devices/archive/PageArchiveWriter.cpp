/*
 * Writes a report as a header followed by records, each a type, a length and a payload. begin()
 * writes the header and the run's details, each addPage() writes the definitions not yet in the
 * file and then the page, and finish() adds the index and the end record. A running byte offset,
 * noted before a definition or page is written, supplies the index entries. The calls must come in
 * that order, because begin() creates the file and resets the counters the others rely on.
 */
#include "PageArchiveWriter.h"

#include "ArchiveCodec.h"
#include "platform/core/ProductVersion.h"
#include "platform/reporting/devices/OutputFile.h"
#include "platform/reporting/template/ReportError.h"

#include <QBuffer>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

// Builds the payload in memory because a record's length is written ahead of its bytes.
template <typename Write> QByteArray encode(Write write) {
    QByteArray payload;
    QDataStream out(&payload, QIODevice::WriteOnly);
    archive::prepare(out);
    write(out);
    return payload;
}

} // namespace

PageArchiveWriter::PageArchiveWriter(QString fileName)
    : m_fileName(std::move(fileName)) {}

PageArchiveWriter::~PageArchiveWriter() = default;

void PageArchiveWriter::begin(const RunInfo& info) {
    m_file = std::make_unique<OutputFile>(m_fileName, u"the page archive"_s);
    m_out.setDevice(&m_file->device());
    archive::prepare(m_out);
    m_out.writeRawData(archive::magic, sizeof(archive::magic));
    m_out << archive::formatVersion;
    // The header bypasses writeRecord(), so its size is set here instead of being added up.
    m_offset = archive::headerSize;
    m_index = {};
    writeRecord(static_cast<quint8>(archive::Record::Run),
                encode([&](QDataStream& out) { archive::writeRun(out, info); }));
    writeRecord(static_cast<quint8>(archive::Record::Writer),
                encode([](QDataStream& out) { out << productVersion(); }));
    // Forgetting the table lets a new run bring a different one.
    m_table = nullptr;
    m_fonts = m_images = m_stamps = 0;
    m_pages = 0;
}

// The only place that advances m_offset after the header; a record written any other way would
// shift the index entries that follow.
void PageArchiveWriter::writeRecord(quint8 type, const QByteArray& payload) {
    m_out << type << static_cast<quint32>(payload.size());
    m_out.writeRawData(payload.constData(), static_cast<int>(payload.size()));
    m_offset += archive::recordHeaderSize + payload.size();
}

// The offset is noted first, as writeRecord() moves it past the record.
void PageArchiveWriter::writeDefinition(archive::Record type, const QByteArray& payload) {
    m_index.definitions.push_back(m_offset);
    writeRecord(static_cast<quint8>(type), payload);
}

void PageArchiveWriter::writeNewStamps(const StampTable& stamps) {
    // Tables are told apart by address: the counters below say how much of one particular table is
    // written and mean nothing for another.
    if (m_table && m_table != &stamps)
        throw ReportError(u"The pages of one archive must come from one report."_s);
    m_table = &stamps;
    // The counters carry over between pages: with 2 fonts written and 3 in the table, only font 2
    // is added. Encoders get no index, so the order of records has to follow the table's.
    for (; m_fonts < stamps.fontCount(); ++m_fonts) {
        writeDefinition(archive::Record::Font, encode([&](QDataStream& out) {
                            archive::writeFont(out,
                                               stamps.font(static_cast<std::uint16_t>(m_fonts)));
                        }));
    }
    for (; m_images < stamps.imageCount(); ++m_images) {
        writeDefinition(archive::Record::Image, encode([&](QDataStream& out) {
                            QByteArray png;
                            QBuffer buffer(&png);
                            buffer.open(QIODevice::WriteOnly);
                            stamps.image(static_cast<std::uint32_t>(m_images)).save(&buffer, "PNG");
                            out << png;
                        }));
    }
    for (; m_stamps < stamps.stampCount(); ++m_stamps) {
        writeDefinition(archive::Record::Stamp, encode([&](QDataStream& out) {
                            archive::writeStamp(out,
                                                stamps.stamp(static_cast<std::uint32_t>(m_stamps)));
                        }));
    }
}

void PageArchiveWriter::addPage(Page page) {
    writeNewStamps(page.stamps());
    // Taken after the definitions are written, so offset and count both include them. If 3 come
    // before the first page and 1 more before the second, the entries hold 3 and 4.
    m_index.pages.emplace_back(m_offset, static_cast<quint32>(m_index.definitions.size()));
    writeRecord(static_cast<quint8>(archive::Record::Page),
                encode([&](QDataStream& out) { archive::writePage(out, page); }));
    ++m_pages;
}

void PageArchiveWriter::finish() {
    // The index comes last but one and the end record, of fixed size, says where it is: a
    // reader finds every page from the file's last bytes without reading the pages.
    const qint64 indexOffset = m_offset;
    writeRecord(static_cast<quint8>(archive::Record::Index),
                encode([&](QDataStream& out) { archive::writeIndex(out, m_index); }));
    // The payload is 4 + 8 = 12 bytes whatever the report's size, which lets a reader find this
    // record by counting back from the file's end.
    writeRecord(static_cast<quint8>(archive::Record::End), encode([&](QDataStream& out) {
                    out << m_pages << static_cast<quint64>(indexOffset);
                }));
    // QDataStream keeps its first error, so one test before the commit covers the writes of all
    // records.
    if (m_out.status() != QDataStream::Ok)
        m_file->failWrite();
    m_file->commit();
    m_file.reset();
}

} // namespace korva
