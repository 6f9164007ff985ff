#include "DeflateQueue.h"

#include <new>

#include <libdeflate.h>

namespace korva::pdf {

namespace {

/// Speed matters more than the last percents of size: reports run to thousands of pages. On
/// the 1,751 page streams of 100,000 report rows (25 MB of operators), libdeflate's level 1
/// writes 4.68 MB in 69 ms of one core, level 4 4.47 MB in 138 ms and level 6 4.18 MB in
/// 215 ms: the fastest level costs a twentieth more file for half the time.
constexpr int compressionLevel = 1;

} // namespace

void DeflateQueue::CompressorDeleter::operator()(libdeflate_compressor* compressor) const {
    libdeflate_free_compressor(compressor);
}

DeflateQueue::DeflateQueue(Where where)
    : m_compressor(libdeflate_alloc_compressor(compressionLevel))
    , m_streams(where, [this](QByteArray& data) { compress(data); }) {
    if (!m_compressor)
        throw std::bad_alloc();
}

DeflateQueue::~DeflateQueue() = default;

void DeflateQueue::compress(QByteArray& data) const {
    const auto size = static_cast<std::size_t>(data.size());
    const std::size_t bound = libdeflate_zlib_compress_bound(m_compressor.get(), size);
    QByteArray output(static_cast<qsizetype>(bound), Qt::Uninitialized);
    const std::size_t deflated =
        libdeflate_zlib_compress(m_compressor.get(), data.constData(), size, output.data(), bound);
    output.truncate(static_cast<qsizetype>(deflated));
    data = std::move(output);
}

} // namespace korva::pdf
