/*
 * Turns a template's font description into a QFont and measures text with it in millimetres. A
 * family that is not installed goes through a small substitute table first. Measuring uses one
 * large pixel size for every font and scales the result by a factor kept with the cached metrics,
 * trying the glyph tables first and Qt's own measure second.
 */
#include "FontResolver.h"

#include "platform/reporting/template/ReportError.h"

#include <QFontDatabase>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

/// Measuring at a large pixel size keeps hinting and rounding out of the widths.
constexpr int measurePixelSize = 1000;

} // namespace

QString resolveFontFamily(const QString& family,
                          const std::function<bool(const QString&)>& installed) {
    if (installed(family))
        return family;
    static const struct {
        QLatin1String from;
        QLatin1String to;
    } substitutes[] = {
        {"Arial"_L1, "Liberation Sans"_L1},
        {"Helvetica"_L1, "Liberation Sans"_L1},
        {"Arial Narrow"_L1, "Liberation Sans Narrow"_L1},
        {"Times New Roman"_L1, "Liberation Serif"_L1},
        {"Courier New"_L1, "Liberation Mono"_L1},
    };
    for (const auto& substitute : substitutes) {
        // The whole name must match, in any case: "arial" becomes "Liberation Sans", while "Arial
        // Black" stays as it is.
        if (family.compare(substitute.from, Qt::CaseInsensitive) == 0)
            return substitute.to;
    }
    return family;
}

QString resolveFontFamily(const QString& family) {
    return resolveFontFamily(family,
                             [](const QString& name) { return QFontDatabase::hasFamily(name); });
}

QFont resolveFont(const FontDescription& fontDescription) {
    QFont font(resolveFontFamily(fontDescription.family));
    font.setPointSizeF(fontDescription.pointSize);
    font.setBold(fontDescription.bold);
    font.setItalic(fontDescription.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

TextMeasure::TextMeasure() {
    if (!QGuiApplication::instance())
        throw ReportError(u"Measuring report text needs a QGuiApplication (the offscreen platform "
                          "will do)."_s);
}

TextMeasure::~TextMeasure() = default;

double TextMeasure::widthMm(std::size_t fontIndex, const FontDescription& fontDescription,
                            QStringView text) {
    if (text.isEmpty())
        return 0.0;
    if (fontIndex >= m_cache.size())
        m_cache.resize(fontIndex + 1);
    // The first non-empty text measured under an index fixes its font. Later calls ignore
    // fontDescription, so an index must keep standing for the same font.
    Cached& cached = m_cache[fontIndex];
    if (!cached.metrics) {
        QFont font = resolveFont(fontDescription);
        // Replaces the point size set by resolveFont(), which from here on counts only through
        // mmPerUnit.
        font.setPixelSize(measurePixelSize);
        cached.glyphs = GlyphMetrics(QRawFont::fromFont(font));
        cached.metrics = std::make_unique<QFontMetricsF>(font);
        // A point is 1/72 inch: at 10 pt a unit is 10 * 25.4 / 72 / 1000 = 0.003528 mm, so an
        // advance of 556 units measures about 1.96 mm.
        cached.mmPerUnit = fontDescription.pointSize * 25.4 / 72.0 / measurePixelSize;
    }
    const QString whole = text.toString();
    if (const auto placed = cached.glyphs.place(whole, TextAlign::Left, {}))
        return placed->width * cached.mmPerUnit;
    return cached.metrics->horizontalAdvance(whole) * cached.mmPerUnit;
}

} // namespace korva
