// The texts a PDF font has shown, each placed and written once: a report prints the same
// captions, codes and numbers page after page.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace korva {
class GlyphMetrics;
}

namespace korva::pdf {

class PdfFont;

/// A text as one font shows it.
struct ShownText {
    /// The string and show operator that draw its glyphs from the text position, kerning
    /// included: "(...)Tj\n", or "[(...)-12(...)]TJ\n" where kerning moves a glyph.
    QByteArray operation;
    /// Width in the font's units (thousandths of an em).
    double width = 0.0;
};

/// The show operation of glyphs placed with `advances` (kerning included). Readers advance by
/// the font's widths, so where an advance differs the string carries the difference.
QByteArray showOperation(GlyphMetrics& metrics, const QList<quint32>& glyphs,
                         const std::vector<double>& advances);

/// How the texts a font shows are written. Keeps a few thousand texts and forgets them all when
/// full, so a report of ever new texts takes no more memory than one of repeated texts.
class PdfShownTexts {
public:
    explicit PdfShownTexts(PdfFont& font);

    /// How `text` shows in the font, its glyphs recorded as used; null when the font lacks a
    /// glyph for some character of it. Valid until the next call.
    const ShownText* show(const QString& text);

private:
    PdfFont& m_font;
    QHash<QString, std::optional<ShownText>> m_texts;
};

} // namespace korva::pdf
