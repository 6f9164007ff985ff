/*
 * Replays a page's items in page order, scaling their millimetre boxes to device pixels.
 * Consecutive lines and placed texts are not drawn at once but gathered in members and drawn in
 * batches. An item of any other kind empties a batch first, so at most one batch holds anything at
 * a time and later items still cover earlier ones. The fonts resolved on the way stay cached from
 * page to page.
 */
#include "PagePainter.h"

#include "FontResolver.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPainter>

namespace korva {

PagePainter::PagePainter(double dotsPerMm)
    : m_dotsPerMm(dotsPerMm) {}

QRectF PagePainter::toDevice(const QRectF& mmRect) const {
    return QRectF(mmRect.left() * m_dotsPerMm, mmRect.top() * m_dotsPerMm,
                  mmRect.width() * m_dotsPerMm, mmRect.height() * m_dotsPerMm);
}

// The cache key is the description's address alone, so descriptions must stay in place while this
// painter is in use, on devices of one logical DPI. The returned reference holds only until the
// next insertion into the hash.
PagePainter::ResolvedFont& PagePainter::font(QPainter& painter,
                                             const FontDescription& fontDescription) {
    auto found = m_fonts.find(&fontDescription);
    if (found == m_fonts.end()) {
        // Sized by the painter's scale, not the device's own resolution, so a zoomed view or a
        // device of any resolution draws the text at its size on paper.
        QFont resolved = resolveFont(fontDescription);
        // QFont turns points into pixels by the device's DPI, so that DPI is divided out here. For
        // 10 pt at 4 dots per mm on a 96 dpi device this sets 10.58 pt, which comes to 14.11
        // pixels, the size the raw font gets below.
        resolved.setPointSizeF(fontDescription.pointSize * m_dotsPerMm * 25.4 /
                               painter.device()->logicalDpiY());
        QRawFont raw = QRawFont::fromFont(resolved);
        raw.setPixelSize(fontDescription.pointSize * 25.4 / 72.0 * m_dotsPerMm);
        found =
            m_fonts.insert(&fontDescription, {resolved, QFontMetricsF(resolved, painter.device()),
                                              GlyphMetrics(raw)});
    }
    return *found;
}

void PagePainter::paint(QPainter& painter, const Page& page) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    page.forEachItem([&](const PageItem& item) {
        if (item.kind != PageItem::Kind::Line)
            flushLines(painter);
        if (item.kind != PageItem::Kind::Text)
            flushGlyphs(painter);
        switch (item.kind) {
        case PageItem::Kind::Rect: {
            const QRectF rect = toDevice(item.box);
            if (item.fill)
                painter.fillRect(rect, *item.fill);
            if (item.stroke) {
                // The border is drawn after the fill because half of its width lies inside the
                // rectangle.
                painter.setPen(QPen(*item.stroke, item.pen * m_dotsPerMm));
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
            break;
        }
        case PageItem::Kind::Line: {
            QPen pen(item.stroke.value_or(Qt::black), item.pen * m_dotsPerMm);
            // Qt's default square cap would lengthen each line by half its pen width at both ends.
            pen.setCapStyle(Qt::FlatCap);
            // flushLines draws with m_linePen, so the waiting lines must go out before the new pen
            // replaces it.
            if (pen != m_linePen)
                flushLines(painter);
            m_linePen = pen;
            const QRectF line = toDevice(item.box);
            m_lines.emplace_back(line.topLeft(), line.bottomRight());
            return;
        }
        case PageItem::Kind::Image:
            paintImage(painter, item);
            break;
        case PageItem::Kind::Text:
            paintText(painter, item);
            break;
        }
    });
    // Whatever still waits belongs to this page and would otherwise appear on the next one
    // painted.
    flushLines(painter);
    flushGlyphs(painter);
}

void PagePainter::flushGlyphs(QPainter& painter) {
    if (m_glyphs.isEmpty())
        return;
    QGlyphRun run;
    run.setRawFont(m_glyphRaw);
    run.setGlyphIndexes(m_glyphs);
    run.setPositions(m_glyphPositions);
    painter.setPen(m_glyphColour);
    // The positions are already device coordinates, so the run is drawn from the origin.
    painter.drawGlyphRun(QPointF(0, 0), run);
    m_glyphs.clear();
    m_glyphPositions.clear();
}

void PagePainter::flushLines(QPainter& painter) {
    if (m_lines.empty())
        return;
    painter.setPen(m_linePen);
    painter.drawLines(m_lines.data(), static_cast<int>(m_lines.size()));
    m_lines.clear();
}

void PagePainter::paintText(QPainter& painter, const PageItem& item) {
    if (item.text.isEmpty())
        return;
    ResolvedFont& resolved = font(painter, *item.font);
    const QRectF box = toDevice(item.box);

    // Glyphs placed from the font's own advances skip text shaping, and neighbouring texts of
    // one font go out as one run: drawing thousands of short texts is what output spends its
    // time on. Text the font cannot show goes through drawText, which falls back to other fonts.
    const std::optional<PlacedGlyphs> placed = resolved.glyphs.place(item.text, item.align, box);
    const double width = placed ? placed->width : resolved.metrics.horizontalAdvance(item.text);

    // A fixed box confines its text to its room; what still reaches beyond it is cut.
    const bool clipped = reachesOutOfRoom(item, box, width, m_dotsPerMm);
    // A clipped text cannot join the run, since its clip would cut the other texts too.
    if (placed && !clipped) {
        if (item.font != m_glyphFont || item.font->color != m_glyphColour)
            flushGlyphs(painter);
        m_glyphFont = item.font;
        m_glyphRaw = resolved.glyphs.raw();
        m_glyphColour = item.font->color;
        // Each glyph starts where the previous advance ends: from x 100 with advances 7, 5 and 6,
        // the glyphs stand at 100, 107 and 112.
        QPointF pen = placed->origin;
        for (qsizetype i = 0; i < placed->glyphs.size(); ++i) {
            m_glyphs.append(placed->glyphs.at(i));
            m_glyphPositions.append(pen);
            pen.rx() += placed->advances[static_cast<std::size_t>(i)];
        }
        return;
    }
    // Texts gathered earlier are drawn first so that they stay beneath this one.
    flushGlyphs(painter);
    painter.save();
    if (clipped)
        painter.setClipRect(toDevice(roomClipRect(item)));
    painter.setPen(item.font->color);
    painter.setFont(resolved.font);
    const double ascent = placed ? resolved.glyphs.raw().ascent() : resolved.metrics.ascent();
    // drawText takes the baseline, hence the ascent added to the top of the box.
    painter.drawText(QPointF(alignedLeft(item.align, box, width), box.top() + ascent), item.text);
    painter.restore();
}

void PagePainter::paintImage(QPainter& painter, const PageItem& item) {
    const QRectF target =
        imageTarget(item.box, *item.image, item.centre, item.keepAspect, item.stretch);
    painter.save();
    // An image drawn at its own size can be larger than its box; the clip cuts the excess.
    painter.setClipRect(toDevice(item.box));
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(toDevice(target), *item.image);
    painter.restore();
}

QRectF imageTarget(const QRectF& box, const QImage& image, bool centre, bool keepAspect,
                   bool stretch) {
    QSizeF size;
    if (stretch) {
        size = box.size();
        // A square image in a box of 40 by 20 mm becomes 20 by 20 mm, and centring then moves it
        // 10 mm to the right.
        if (keepAspect)
            size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    } else {
        // At its own size: the image's resolution, 96 dpi when it records none.
        const double dotsPerMm =
            image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() / 1000.0 : 96.0 / 25.4;
        // 200 pixels at 96 dpi come to about 52.9 mm.
        size = QSizeF(image.width() / dotsPerMm, image.height() / dotsPerMm);
    }
    QPointF topLeft = box.topLeft();
    if (centre)
        topLeft +=
            QPointF((box.width() - size.width()) / 2.0, (box.height() - size.height()) / 2.0);
    return QRectF(topLeft, size);
}

} // namespace korva
