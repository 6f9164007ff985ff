// Template fonts as real fonts: family substitution and text measurement in millimetres.
#pragma once

#include "platform/reporting/page/GlyphMetrics.h"
#include "platform/reporting/template/TemplateModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace korva {

/// The family a template's family prints in: itself where `installed` says the system has it,
/// else its metric-compatible stand-in ("Arial" prints in "Liberation Sans"), else itself (the
/// font system then picks a fallback).
QString resolveFontFamily(const QString& family,
                          const std::function<bool(const QString&)>& installed);
/// The same against the fonts of this system.
QString resolveFontFamily(const QString& family);

/// A QFont for a template font at its point size (no hinting, so widths scale exactly).
QFont resolveFont(const FontDescription& fontDescription);

/// Measures text with the real metrics of the resolved fonts. Font database access needs a
/// QGuiApplication (the offscreen platform will do); without one the constructor throws.
class TextMeasure {
public:
    TextMeasure();
    ~TextMeasure();
    /// Advance width of text in mm, fonts cached by the caller's index.
    double widthMm(std::size_t fontIndex, const FontDescription& fontDescription, QStringView text);

private:
    struct Cached {
        /// The design advances and pair kerning every device places glyphs by, looked up once
        /// per glyph; Qt's own measure loads each glyph anew at this size.
        GlyphMetrics glyphs;
        /// For text the font has no glyphs for, which only shaping with fallback can measure.
        std::unique_ptr<QFontMetricsF> metrics;
        double mmPerUnit = 0.0;
    };
    std::vector<Cached> m_cache;
};

} // namespace korva
