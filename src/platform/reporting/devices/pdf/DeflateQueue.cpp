#include "DeflateQueue.h"

#include <new>

#include <libdeflate.h>

namespace korva::pdf {

namespace {

/// Speed matters more than the last percent of size: reports run to thousands of pages.
/// libdeflate at this level writes page content about as small as zlib at level 4, in a
/// fraction of its time.
constexpr int compressionLevel = 4;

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
