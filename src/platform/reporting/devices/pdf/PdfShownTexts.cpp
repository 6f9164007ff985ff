#include "PdfShownTexts.h"

#include "PdfFont.h"
#include "PdfSyntax.h"

#include <cmath>

namespace korva::pdf {

namespace {

/// Kerning smaller than this (thousandths of an em) is not worth an adjustment.
constexpr double kerningThreshold = 0.01;
/// Distinct texts kept per font: the codes, captions and numbers of many pages.
constexpr qsizetype keptTexts = 8192;

} // namespace

QByteArray showOperation(GlyphMetrics& metrics, const QList<quint32>& glyphs,
                         const std::vector<double>& advances) {
    const auto adjustment = [&](qsizetype i) {
        return metrics.advance(glyphs.at(i)) - advances[static_cast<std::size_t>(i)];
    };
    bool kerned = false;
    for (qsizetype i = 0; i + 1 < glyphs.size() && !kerned; ++i)
        kerned = std::abs(adjustment(i)) > kerningThreshold;
    QByteArray out;
    out.reserve(glyphs.size() * 3 + 8);
    out.append(kerned ? "[(" : "(");
    for (qsizetype i = 0; i < glyphs.size(); ++i) {
        appendGlyphBytes(out, glyphs.at(i));
        if (kerned && i + 1 < glyphs.size() && std::abs(adjustment(i)) > kerningThreshold) {
            out.append(')');
            appendNumber(out, adjustment(i));
            out.append('(');
        }
    }
    out.append(kerned ? ")]TJ\n" : ")Tj\n");
    return out;
}

PdfShownTexts::PdfShownTexts(PdfFont& font)
    : m_font(font) {}

const ShownText* PdfShownTexts::show(const QString& text) {
    auto found = m_texts.constFind(text);
    if (found == m_texts.constEnd()) {
        if (m_texts.size() >= keptTexts)
            m_texts.clear();
        std::optional<ShownText> shown;
        // Placed at the origin: only the glyphs and their advances are kept.
        if (const std::optional<PlacedGlyphs> placed =
                m_font.metrics().place(text, TextAlign::Left, {})) {
            // A text shown again records nothing new: its glyphs and characters are known.
            m_font.use(placed->glyphs, text);
            shown = ShownText{showOperation(m_font.metrics(), placed->glyphs, placed->advances),
                              placed->width};
        }
        found = m_texts.insert(text, std::move(shown));
    }
    return found->has_value() ? &**found : nullptr;
}

} // namespace korva::pdf
