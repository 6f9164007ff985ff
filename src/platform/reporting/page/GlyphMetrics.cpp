/*
 * Lays out a single line of text from a raw font's character map, design advances and pair
 * kerning, without shaping. place() first maps the text to glyph ids, then adds to each advance
 * the kerning with the next glyph, and last derives the origin from the finished width. Look-ups
 * fill the caches on demand, so even measuring changes the object. An invalid font or a character
 * without a glyph gives nullopt, and the caller has to measure or draw the text another way.
 */
#include "GlyphMetrics.h"

namespace korva {

namespace {

/// Characters below this keep their glyph; the font's character map is asked for the others
/// each time.
constexpr char16_t keptCharacters = 0x800;
constexpr quint32 notLookedUp = ~quint32{0};
/// Pairs of glyphs below this have their state kept in two bits.
constexpr quint32 pairGlyphs = 256;
constexpr std::uint8_t pairKnown = 1;
constexpr std::uint8_t pairKerned = 2;

} // namespace

// A text 12 wide in a box from 10 to 40 starts at 28 for Right, 19 for Centre and 10 for Left. A
// text wider than its box gets a left edge before the box's when aligned right or centred.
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

// The ascent is read from m_raw, as `raw` has been moved from by then; this relies on m_raw being
// declared before m_ascent.
GlyphMetrics::GlyphMetrics(QRawFont raw)
    : m_raw(std::move(raw))
    , m_ascent(m_raw.ascent()) {}

double GlyphMetrics::advance(quint32 glyph) {
    // Growing at least twofold keeps rising glyph ids from resizing each time: after glyph 100 the
    // table holds 101 entries, and glyph 101 takes it to 202. The reference below is taken only
    // after the resize, which may move the entries.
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
    const bool kept = left < pairGlyphs && right < pairGlyphs;
    // Glyphs 36 and 57 give index 36 * 256 + 57 = 9273, which is byte 2318 and, as 9273 % 4 is 1,
    // a shift of 2 bits.
    const std::size_t index = kept ? left * pairGlyphs + right : 0;
    const int shift = static_cast<int>(index % 4) * 2;
    if (kept) {
        if (m_pairs.empty())
            m_pairs.assign(pairGlyphs * pairGlyphs / 4, 0);
        const auto state = static_cast<std::uint8_t>(m_pairs[index / 4] >> shift);
        // A pair known to have no kerning ends here without touching the hash; a kerned one finds
        // its value there.
        if ((state & pairKnown) && !(state & pairKerned))
            return 0.0;
    }
    auto found = m_kerning.constFind(pair);
    if (found != m_kerning.constEnd())
        return *found;
    const QList<QPointF> kerned = m_raw.advancesForGlyphIndexes(
        QList<quint32>{left, right},
        QRawFont::SeparateAdvances | QRawFont::KernedAdvances | QRawFont::UseDesignMetrics);
    // The font gives the advance of `left` with `right` after it, so the kerning is what differs
    // from its plain advance: 640 against 700 is -60.
    const double value = kerned.value(0).x() - advance(left);
    if (kept)
        m_pairs[index / 4] |=
            static_cast<std::uint8_t>((pairKnown | (value != 0.0 ? pairKerned : 0)) << shift);
    // Pairs outside the bit table are stored even when their kerning is 0, since nothing else
    // records that they were looked up.
    if (!kept || value != 0.0)
        m_kerning.insert(pair, value);
    return value;
}

quint32 GlyphMetrics::glyph(char16_t character) {
    const auto lookUp = [this](char16_t unit) {
        // One character at a time gives what the whole text gives: the font's character map
        // knows no context.
        const QChar text(unit);
        quint32 found = 0;
        // Goes in as the room in `found` and comes back as the number of glyphs written.
        int count = 1;
        return m_raw.glyphIndexesForChars(&text, 1, &found, &count) && count == 1 ? found : 0;
    };
    if (character >= keptCharacters)
        return lookUp(character);
    if (m_glyphs.empty())
        m_glyphs.assign(keptCharacters, notLookedUp);
    quint32& kept = m_glyphs[character];
    if (kept == notLookedUp)
        kept = lookUp(character);
    return kept;
}

bool GlyphMetrics::glyphsOf(QStringView text, QList<quint32>& glyphs) {
    glyphs.resize(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isSurrogate()) {
            // A character beyond the first plane takes two units and gives one glyph.
            glyphs = m_raw.glyphIndexesForString(text.toString());
            // Replaces the glyphs gathered so far with those of the whole text, so the list can
            // end up shorter than the text.
            return !glyphs.contains(0u);
        }
        glyphs[i] = glyph(text[i].unicode());
        if (glyphs[i] == 0)
            return false;
    }
    return true;
}

std::optional<PlacedGlyphs> GlyphMetrics::place(QStringView text, TextAlign align,
                                                const QRectF& box) {
    if (!m_raw.isValid())
        return std::nullopt;
    PlacedGlyphs placed;
    if (!glyphsOf(text, placed.glyphs))
        return std::nullopt;
    // Counts glyphs, not characters, as a surrogate pair gives one glyph for two units.
    const qsizetype count = placed.glyphs.size();
    placed.advances.resize(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        double width = advance(placed.glyphs[i]);
        // The last glyph has no follower and keeps its plain advance.
        if (i + 1 < count)
            width += kerning(placed.glyphs[i], placed.glyphs[i + 1]);
        placed.advances[static_cast<std::size_t>(i)] = width;
        placed.width += width;
    }
    placed.origin = QPointF(alignedLeft(align, box, placed.width), box.top() + m_ascent);
    return placed;
}

std::optional<double> GlyphMetrics::width(QStringView text) {
    if (!m_raw.isValid())
        return std::nullopt;
    // The sums of place(), in its order, so both give the same width to the last bit.
    double width = 0.0;
    // 0 stands for no glyph yet. It cannot be mistaken for a real one, as a character that maps to
    // 0 ends the measuring.
    quint32 previous = 0;
    for (const QChar unit : text) {
        if (unit.isSurrogate()) {
            const std::optional<PlacedGlyphs> placed = place(text, TextAlign::Left, {});
            return placed ? std::optional(placed->width) : std::nullopt;
        }
        const quint32 current = glyph(unit.unicode());
        if (current == 0)
            return std::nullopt;
        if (previous != 0)
            width += advance(previous) + kerning(previous, current);
        previous = current;
    }
    // The last glyph's advance is still to be added; an empty text skips this and measures 0.
    if (previous != 0)
        width += advance(previous);
    return width;
}

} // namespace korva
