/*
 * Lays out numbered objects as PDF bytes and records where each one starts, so that the table at
 * the end can point to them. A stream is handed to the compression queue and its object waits in a
 * pending queue; anything given after it waits too, which keeps the order of objects independent
 * of compression speed. Output gathers in a buffer, while the running offset counts bytes as they
 * enter it. Closing drains the pending queue before the table is written.
 */
#include "PdfFile.h"

#include "platform/reporting/template/ReportError.h"

using namespace Qt::StringLiterals;

namespace korva::pdf {

namespace {

// Offsets start at 0, so a negative value cannot be mistaken for a real position.
constexpr qint64 unwritten = -1;
/// Pages whose streams may wait for compression: enough for the worker never to wait for the
/// caller, few enough to keep memory flat.
constexpr qsizetype streamsAhead = 4;
/// Bytes gathered before they go to the device.
constexpr qsizetype bufferSize = 64 * 1024;

} // namespace

PdfFile::PdfFile(QIODevice& device, QString fileName, DeflateQueue::Where compression)
    : m_device(device)
    , m_fileName(std::move(fileName))
    , m_deflate(compression) {
    m_buffer.reserve(bufferSize);
    // The binary comment tells transfer programs the file is not plain text.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfFile::~PdfFile() = default;

// Entry 0 exists from the start, so the first number handed out is 1 and a number is also the
// index of its offset.
int PdfFile::reserve() {
    m_offsets.push_back(unwritten);
    return static_cast<int>(m_offsets.size() - 1);
}

void PdfFile::beginObject(int id) {
    // Taken before the "obj" line is written, as the table must point at its first byte; at()
    // throws for a number that was not reserved.
    m_offsets.at(static_cast<std::size_t>(id)) = m_offset;
    write(QByteArray::number(id) + " 0 obj\n");
}

void PdfFile::writeObject(int id, const QByteArray& body) {
    if (m_pending.empty())
        writeObjectNow(id, body);
    else
        m_pending.push_back({id, body, false});
}

void PdfFile::writeStream(int id, const QByteArray& dictionary, const QByteArray& data) {
    m_deflate.push(data);
    // Streams enter both queues in the same order, so the front of the compression queue belongs
    // to the first stream still pending.
    m_pending.push_back({id, dictionary, true});
    writePending(false);
}

void PdfFile::writePending(bool everything) {
    while (!m_pending.empty()) {
        PendingObject& object = m_pending.front();
        if (!object.isStream) {
            writeObjectNow(object.id, object.bytes);
        } else {
            // With up to four streams queued, an unfinished front one ends the loop; a fifth makes
            // the caller take the front one regardless, which bounds the memory held.
            if (!everything && !m_deflate.frontReady() && m_deflate.size() <= streamsAhead)
                return;
            writeStreamNow(object.id, object.bytes, m_deflate.takeFront());
        }
        m_pending.pop_front();
    }
}

void PdfFile::writeObjectNow(int id, const QByteArray& body) {
    beginObject(id);
    write(body + "\nendobj\n");
}

void PdfFile::writeStreamNow(int id, const QByteArray& dictionary, const QByteArray& deflated) {
    beginObject(id);
    write("<<" + dictionary + "/Length " + QByteArray::number(deflated.size()) +
          "/Filter/FlateDecode>>\nstream\n");
    write(deflated);
    write("\nendstream\nendobj\n");
}

void PdfFile::finish(int catalog, int info) {
    writePending(true);
    // Kept before the table is added, since startxref has to give the table's own first byte.
    const qint64 table = m_offset;
    QByteArray xref = "xref\n0 " + QByteArray::number(m_offsets.size()) + "\n";
    xref.append("0000000000 65535 f\r\n");
    for (std::size_t id = 1; id < m_offsets.size(); ++id) {
        if (m_offsets[id] == unwritten)
            throw ReportError(
                u"PDF object %1 of \"%2\" was never written."_s.arg(id).arg(m_fileName));
        // Table entries have a fixed length of 20 bytes, line end included: offset 1234 becomes
        // "0000001234 00000 n" plus CR LF.
        xref.append(QByteArray::number(m_offsets[id]).rightJustified(10, '0') + " 00000 n\r\n");
    }
    write(xref);
    write("trailer\n<</Size " + QByteArray::number(m_offsets.size()) + "/Root " +
          QByteArray::number(catalog) + " 0 R/Info " + QByteArray::number(info) +
          " 0 R>>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n");
    flush();
}

void PdfFile::write(const char* bytes, qint64 size) {
    m_buffer.append(bytes, size);
    m_offset += size;
    if (m_buffer.size() >= bufferSize)
        flush();
}

void PdfFile::flush() {
    const qint64 size = m_buffer.size();
    // A short write counts as a failure too, because the recorded offsets hold only if every byte
    // arrives.
    if (m_device.write(m_buffer.constData(), size) != size)
        throw ReportError(
            u"Cannot write the PDF file \"%1\": %2"_s.arg(m_fileName, m_device.errorString()));
    m_buffer.resize(0);
}

} // namespace korva::pdf
