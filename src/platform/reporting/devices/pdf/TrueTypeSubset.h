// Font programs for PDF embedding: a TrueType font cut down to the glyphs a document uses.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <QSet>
#include <QString>

#include <functional>

class QRawFont;

namespace korva::pdf {

/// A font program ready to embed in a PDF, holding only the glyphs a document used.
struct EmbeddableFont {
    enum class Kind { TrueType, OpenTypeCff }; // FontFile2, or FontFile3 /OpenType
    Kind kind = Kind::TrueType;
    QByteArray data;
    /// The font's PostScript name (name ID 6) with the characters a PDF name cannot carry
    /// removed; family and style without spaces when the font has none.
    QByteArray postScriptName;
    int unitsPerEm = 1000;
    // The values below are in units of 1/1000 em, ready for a PDF FontDescriptor.
    /// head's xMin, yMin as x, y and (xMax - xMin), (yMax - yMin) as width, height, y upwards.
    QRectF boundingBox;
    double ascent = 0;      ///< hhea ascender
    double descent = 0;     ///< hhea descender (negative below the baseline)
    double capHeight = 0;   ///< OS/2 sCapHeight, or the ascent when the font does not give it
    double italicAngle = 0; ///< post italicAngle in degrees, counter-clockwise from vertical
    bool fixedPitch = false;
    bool serif = false; ///< from OS/2 sFamilyClass, else PANOSE; false when neither tells
    bool italic = false;
    bool bold = false;
};

/// Reads one table of a font by its four-character tag ("glyf", "cvt "); empty when absent.
using FontTableReader = std::function<QByteArray(const char* tag)>;

/// Subsets `font` to `glyphs` (glyph 0 is always kept; components of composite glyphs are added
/// recursively; ids the font does not have are ignored). Glyph ids are unchanged, so a PDF can use
/// CIDToGIDMap /Identity: the glyphs not kept become empty. A CFF-flavoured font is repackaged
/// whole. Throws korva::ReportError when the font has neither a glyf nor a CFF table, or when one
/// of its tables is damaged.
EmbeddableFont embeddableFont(const QRawFont& font, const QSet<quint32>& glyphs);

/// The same from tables read by `tables`; `fontName` ("Liberation Sans Bold") names the font in
/// error messages and stands in for a missing PostScript name.
EmbeddableFont embeddableFont(const FontTableReader& tables, const QSet<quint32>& glyphs,
                              const QString& fontName);

/// For a font that cannot be subset: its tables copied unchanged (glyph ids stay valid), with
/// the metrics that can be read from them and defaults for the rest. Never throws; `data` is
/// empty for a font with neither glyf nor CFF outlines, which cannot be embedded at all.
EmbeddableFont wholeFont(const QRawFont& font);
EmbeddableFont wholeFont(const FontTableReader& tables, const QString& fontName);

} // namespace korva::pdf
