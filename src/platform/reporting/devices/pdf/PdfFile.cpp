#include "PdfFile.h"

#include "platform/reporting/template/ReportError.h"

#include <new>

#include <libdeflate.h>

using namespace Qt::StringLiterals;

namespace korva::pdf {

namespace {

/// Speed matters more than the last percent of size: reports run to thousands of pages.
/// libdeflate at this level writes page content about as small as zlib at level 4, in a
/// fraction of its time.
constexpr int compressionLevel = 4;
constexpr qint64 unwritten = -1;

} // namespace

void PdfFile::CompressorDeleter::operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
}

PdfFile::PdfFile(QIODevice& device, QString fileName)
    : m_device(device)
    , m_fileName(std::move(fileName))
    , m_compressor(libdeflate_alloc_compressor(compressionLevel)) {
    if (!m_compressor)
        throw std::bad_alloc();
    // The binary comment tells transfer programs the file is not plain text.
    write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

PdfFile::~PdfFile() = default;

int PdfFile::reserve() {
    m_offsets.push_back(unwritten);
    return static_cast<int>(m_offsets.size() - 1);
}

void PdfFile::beginObject(int id) {
    m_offsets.at(static_cast<std::size_t>(id)) = m_offset;
    write(QByteArray::number(id) + " 0 obj\n");
}

void PdfFile::writeObject(int id, const QByteArray& body) {
    beginObject(id);
    write(body + "\nendobj\n");
}

void PdfFile::writeStream(int id, const QByteArray& dictionary, const QByteArray& data) {
    // Flate in the zlib format PDF readers expect, into the buffer the last stream left.
    const std::size_t bound =
        libdeflate_zlib_compress_bound(m_compressor.get(), static_cast<std::size_t>(data.size()));
    if (static_cast<std::size_t>(m_deflated.size()) < bound)
        m_deflated.resize(static_cast<qsizetype>(bound));
    const std::size_t deflated =
        libdeflate_zlib_compress(m_compressor.get(), data.constData(),
                                 static_cast<std::size_t>(data.size()), m_deflated.data(), bound);
    beginObject(id);
    write("<<" + dictionary + "/Length " + QByteArray::number(deflated) +
          "/Filter/FlateDecode>>\nstream\n");
    write(m_deflated.constData(), static_cast<qint64>(deflated));
    write("\nendstream\nendobj\n");
}

void PdfFile::finish(int catalog, int info) {
    const qint64 table = m_offset;
    QByteArray xref = "xref\n0 " + QByteArray::number(m_offsets.size()) + "\n";
    xref.append("0000000000 65535 f\r\n");
    for (std::size_t id = 1; id < m_offsets.size(); ++id) {
        if (m_offsets[id] == unwritten)
            throw ReportError(
                u"PDF object %1 of \"%2\" was never written."_s.arg(id).arg(m_fileName));
        xref.append(QByteArray::number(m_offsets[id]).rightJustified(10, '0') + " 00000 n\r\n");
    }
    write(xref);
    write("trailer\n<</Size " + QByteArray::number(m_offsets.size()) + "/Root " +
          QByteArray::number(catalog) + " 0 R/Info " + QByteArray::number(info) +
          " 0 R>>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n");
}

void PdfFile::write(const char* bytes, qint64 size) {
    if (m_device.write(bytes, size) != size)
        throw ReportError(
            u"Cannot write the PDF file \"%1\": %2"_s.arg(m_fileName, m_device.errorString()));
    m_offset += size;
}

} // namespace korva::pdf
