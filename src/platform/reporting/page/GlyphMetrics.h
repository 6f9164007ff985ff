// Where the glyphs of a report text go in its box, shared by every device that draws text.
#pragma once

#include "platform/reporting/template/TemplateModel.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QStringView>

#include <optional>
#include <vector>

namespace korva {

/// A text laid out on one line with a raw font, in the units of the font's pixel size.
struct PlacedGlyphs {
    QList<quint32> glyphs;
    /// Advance of each glyph, kerning included.
    std::vector<double> advances;
    double width = 0.0;
    /// Pen position of the first glyph, on the baseline.
    QPointF origin;
};

/// The left edge of a text of `width` aligned in `box`.
double alignedLeft(TextAlign align, const QRectF& box, double width);

/// A raw font's glyphs of characters, design advances and pair kerning, looked up once per
/// character, glyph and pair: asking the font for them text by text is what drawing and
/// measuring many short texts would spend its time on.
class GlyphMetrics {
public:
    GlyphMetrics() = default;
    explicit GlyphMetrics(QRawFont raw);

    const QRawFont& raw() const { return m_raw; }
    /// The font's ascent at its pixel size: place() puts the baseline this far below the box's
    /// top.
    double ascent() const { return m_ascent; }
    /// Design advance at the font's pixel size.
    double advance(quint32 glyph);
    /// What kerning adds to the advance of `left` when `right` follows.
    double kerning(quint32 left, quint32 right);

    /// Places text aligned in box (same units as the font's pixel size), baseline at the box's
    /// top plus the font's ascent. Nothing when the font lacks a glyph for some character: such
    /// text needs shaping with font fallback.
    std::optional<PlacedGlyphs> place(QStringView text, TextAlign align, const QRectF& box);
    /// The width place() gives the text, without placing its glyphs.
    std::optional<double> width(QStringView text);

private:
    /// The glyphs of text, one per character as the font's character map gives them; false
    /// when the font lacks one.
    bool glyphsOf(QStringView text, QList<quint32>& glyphs);
    /// The glyph of a character that is no surrogate; 0 when the font has none.
    quint32 glyph(char16_t character);

    QRawFont m_raw;
    double m_ascent = 0.0;
    /// Glyphs of the first characters of the code (Latin, Greek, Cyrillic...), by character;
    /// 0: none in the font, ~0: not looked up yet.
    std::vector<quint32> m_glyphs;
    /// Advances by glyph id; negative: not looked up yet.
    std::vector<double> m_advances;
    /// Kerning by pair of glyph ids (left in the high half), of the pairs that have some.
    QHash<quint32, double> m_kerning;
    /// For pairs of the first glyphs (the letters, digits and signs of most texts), two bits
    /// each: looked up, and kerned. Most pairs are not, and need no look-up in m_kerning.
    std::vector<std::uint8_t> m_pairs;
};

} // namespace korva
