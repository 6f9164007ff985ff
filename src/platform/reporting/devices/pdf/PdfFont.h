// One font face of a PDF being written: the glyphs it showed, embedded as a subset at the end.
#pragma once

#include "PdfShownTexts.h"
#include "platform/reporting/page/GlyphMetrics.h"

#include <QByteArray>
#include <QRawFont>
#include <QStringView>

#include <vector>

namespace korva::pdf {

class PdfFile;

/// A composite (Identity-H) font whose two-byte codes are glyph ids. Pages use it as they are
/// written; write() embeds the glyphs used, their widths and the text each stands for, so the
/// PDF's text can be searched and copied.
class PdfFont {
public:
    /// `raw` at a pixel size of 1000, so its design advances are thousandths of an em.
    PdfFont(PdfFile& file, QRawFont raw, QByteArray resourceName);
    PdfFont(const PdfFont&) = delete;
    PdfFont& operator=(const PdfFont&) = delete;

    GlyphMetrics& metrics() { return m_metrics; }
    /// The name pages use for it in their resources ("F1").
    const QByteArray& resourceName() const { return m_resourceName; }
    int objectId() const { return m_objectId; }
    /// Embedding an OpenType font with CFF outlines needs PDF 1.6.
    bool needsPdf16() const { return m_needsPdf16; }

    /// How `text` shows in this font, its glyphs recorded as used; null when the font lacks a
    /// glyph for some character of it. Valid until the next call.
    const ShownText* show(const QString& text) { return m_shown.show(text); }
    /// Records glyphs shown for `text`, one glyph per character.
    void use(const QList<quint32>& glyphs, QStringView text);
    /// Records one glyph and the character it shows (0 when unknown).
    void use(quint32 glyph, char32_t character);

    /// Writes the font's objects; call once, after the last page.
    void write(PdfFile& file);

private:
    void grow(quint32 glyph);
    QByteArray widths();
    QByteArray toUnicode() const;

    GlyphMetrics m_metrics;
    QByteArray m_resourceName;
    int m_objectId = 0;
    bool m_needsPdf16 = false;
    /// By glyph id: shown or not, and the character it stands for.
    std::vector<bool> m_used;
    std::vector<char32_t> m_characters;
    PdfShownTexts m_shown{*this};
};

} // namespace korva::pdf
