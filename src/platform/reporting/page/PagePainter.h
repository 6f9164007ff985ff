// Draws a page of the page model with QPainter, for every device that paints.
#pragma once

#include "GlyphMetrics.h"
#include "PageModel.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineF>
#include <QPen>
#include <QRawFont>

class QPainter;

namespace korva {

/// Paints pages on a painter at `dotsPerMm` device pixels per millimetre (the device's resolution,
/// or a zoomed view's scale), origin at the paper's top-left corner. Keeps resolved fonts
/// between pages.
class PagePainter {
public:
    explicit PagePainter(double dotsPerMm);
    void paint(QPainter& painter, const Page& page);

private:
    void paintText(QPainter& painter, const PageItem& item);
    void paintImage(QPainter& painter, const PageItem& item);
    void flushLines(QPainter& painter);
    void flushGlyphs(QPainter& painter);
    struct ResolvedFont {
        QFont font;
        QFontMetricsF metrics;
        /// The same font at the device's size, for drawing pre-positioned glyphs.
        GlyphMetrics glyphs;
    };
    ResolvedFont& font(QPainter& painter, const FontDescription& fontDescription);
    QRectF toDevice(const QRectF& mmRect) const;

    double m_dotsPerMm;
    /// Keyed by the stamp table's font, whose address is stable.
    QHash<const FontDescription*, ResolvedFont> m_fonts;
    /// Consecutive rules of one pen, drawn in one call.
    std::vector<QLineF> m_lines;
    QPen m_linePen;
    /// Consecutive texts of one font and colour, drawn as one glyph run.
    QList<quint32> m_glyphs;
    QList<QPointF> m_glyphPositions;
    const FontDescription* m_glyphFont = nullptr;
    QRawFont m_glyphRaw;
    QColor m_glyphColour;
};

/// Where an image lands in its box: scaled to the box (keeping its aspect when asked) or at its
/// own size, centred or at the top-left. Millimetres in, millimetres out.
QRectF imageTarget(const QRectF& box, const QImage& image, bool centre, bool keepAspect,
                   bool stretch);

} // namespace korva
