/*
 * Hands out indices into append-only lists: fonts are matched by value in a linear scan, images by
 * cache key, and stamps are stored without comparison.
 */
#include "StampTable.h"

#include "platform/reporting/template/ReportError.h"

#include <limits>

namespace korva {

std::uint16_t StampTable::fontId(const FontDescription& font) {
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i] == font)
            return static_cast<std::uint16_t>(i);
    }
    if (m_fonts.size() >= std::numeric_limits<std::uint16_t>::max())
        throw ReportError(QStringLiteral("A report uses more fonts than a page model can hold."));
    m_fonts.push_back(font);
    return static_cast<std::uint16_t>(m_fonts.size() - 1);
}

std::uint32_t StampTable::imageId(const QImage& image) {
    // Copies of one unchanged QImage share a cache key and so one id; equal pictures loaded
    // separately get two.
    const auto found = m_imageIds.constFind(image.cacheKey());
    if (found != m_imageIds.constEnd())
        return *found;
    m_images.push_back(image);
    const auto id = static_cast<std::uint32_t>(m_images.size() - 1);
    m_imageIds.insert(image.cacheKey(), id);
    return id;
}

std::uint32_t StampTable::addStamp(Stamp stamp) {
    m_stamps.push_back(std::move(stamp));
    return static_cast<std::uint32_t>(m_stamps.size() - 1);
}

} // namespace korva
