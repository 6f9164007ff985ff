#include "GlyphMetrics.h"

namespace korva {

double alignedLeft(TextAlign align, const QRectF& box, double width) {
    switch (align) {
    case TextAlign::Right:
        return box.right() - width;
    case TextAlign::Centre:
        return box.left() + (box.width() - width) / 2.0;
    case TextAlign::Left:
        break;
    }
    return box.left();
}

GlyphMetrics::GlyphMetrics(QRawFont raw)
    : m_raw(std::move(raw))
    , m_ascent(m_raw.ascent()) {}

double GlyphMetrics::advance(quint32 glyph) {
    if (glyph >= m_advances.size())
        m_advances.resize(std::max<std::size_t>(glyph + 1, m_advances.size() * 2), -1.0);
    double& advance = m_advances[glyph];
    if (advance < 0.0)
        advance = m_raw.advancesForGlyphIndexes(QList<quint32>{glyph}, QRawFont::UseDesignMetrics)
                      .value(0)
                      .x();
    return advance;
}

double GlyphMetrics::kerning(quint32 left, quint32 right) {
    const quint32 pair = (left << 16) | (right & 0xFFFF);
    auto found = m_kerning.constFind(pair);
    if (found == m_kerning.constEnd()) {
        const QList<QPointF> kerned = m_raw.advancesForGlyphIndexes(
            QList<quint32>{left, right},
            QRawFont::SeparateAdvances | QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
        found = m_kerning.insert(pair, kerned.value(0).x() - advance(left));
    }
    return *found;
}

std::optional<PlacedGlyphs> GlyphMetrics::place(const QString& text, TextAlign align,
                                                const QRectF& box) {
    if (!m_raw.isValid())
        return std::nullopt;
    PlacedGlyphs placed;
    placed.glyphs = m_raw.glyphIndexesForString(text);
    if (placed.glyphs.contains(0u))
        return std::nullopt;
    const qsizetype count = placed.glyphs.size();
    placed.advances.resize(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        double width = advance(placed.glyphs[i]);
        if (i + 1 < count)
            width += kerning(placed.glyphs[i], placed.glyphs[i + 1]);
        placed.advances[static_cast<std::size_t>(i)] = width;
        placed.width += width;
    }
    placed.origin = QPointF(alignedLeft(align, box, placed.width), box.top() + m_ascent);
    return placed;
}

} // namespace korva
