/*
 * Draws the items of a laid-out page through a QPainter, turning millimetres into device dots by
 * one fixed factor. paint() walks the items in page order, so later ones cover earlier ones; it
 * draws rectangles and lines itself and passes text and images to their own methods. Text goes
 * through a font cache that is kept between pages, while image placement is worked out in
 * millimetres by a free function and scaled last. Each item sets the pen, brush or font it needs,
 * and clipping is undone after use, so no item depends on the one before it.
 */
#include "PagePainter.h"

#include "FontResolver.h"

#include <QFontMetricsF>
#include <QPainter>

namespace korva {

PagePainter::PagePainter(double dotsPerMm)
    : m_dotsPerMm(dotsPerMm) {}

// At 8 dots per mm, a box at (10, 20) of 50 by 5 mm becomes (80, 160) of 400 by 40 dots.
QRectF PagePainter::toDevice(const QRectF& mmRect) const {
    return QRectF(mmRect.left() * m_dotsPerMm, mmRect.top() * m_dotsPerMm,
                  mmRect.width() * m_dotsPerMm, mmRect.height() * m_dotsPerMm);
}

// The cache key is the address of the spec, not its content, so specs must stay alive and
// unchanged as long as this painter is used. The metrics belong to the device of the painter that
// first asked, so all pages should go to devices of the same resolution.
const PagePainter::ResolvedFont& PagePainter::font(QPainter& painter, const FontSpec& spec) {
    auto found = m_fonts.find(&spec);
    if (found == m_fonts.end()) {
        const QFont resolved = resolveFont(spec);
        found = m_fonts.insert(&spec, {resolved, QFontMetricsF(resolved, painter.device())});
    }
    return *found;
}

void PagePainter::paint(QPainter& painter, const Page& page) {
    painter.setRenderHint(QPainter::Antialiasing, true);
    page.forEachItem([&](const PageItem& item) {
        switch (item.kind) {
        case PageItem::Kind::Rect: {
            const QRectF rect = toDevice(item.box);
            // The fill goes first so that the outline, centred on the edge, is not half covered by
            // it.
            if (item.fill)
                painter.fillRect(rect, *item.fill);
            if (item.stroke) {
                painter.setPen(QPen(*item.stroke, item.pen * m_dotsPerMm));
                // drawRect() also fills with the current brush, which would paint over the fill or
                // show one where none is wanted.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(rect);
            }
            break;
        }
        case PageItem::Kind::Line: {
            // The box serves as the line's diagonal: zero height gives a horizontal line, zero
            // width a vertical one.
            const QRectF line = toDevice(item.box);
            QPen pen(item.stroke.value_or(Qt::black), item.pen * m_dotsPerMm);
            // Qt's default square cap would lengthen the line by half its width at both ends.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(line.topLeft(), line.bottomRight());
            break;
        }
        case PageItem::Kind::Image:
            paintImage(painter, item);
            break;
        case PageItem::Kind::Text:
            paintText(painter, item);
            break;
        }
    });
}

void PagePainter::paintText(QPainter& painter, const PageItem& item) {
    if (item.text.isEmpty())
        return;
    const ResolvedFont& resolved = font(painter, *item.font);
    painter.setFont(resolved.font);
    painter.setPen(item.font->color);
    const QFontMetricsF& metrics = resolved.metrics;
    const QRectF box = toDevice(item.box);
    const double width = metrics.horizontalAdvance(item.text);
    double x = box.left();
    // For a box 100 dots wide and a text of 60, the text starts 40 dots in when right-aligned and
    // 20 when centred.
    if (item.align == TextAlign::Right)
        x = box.right() - width;
    else if (item.align == TextAlign::Centre)
        x = box.left() + (box.width() - width) / 2.0;
    // drawText() places the baseline, so adding the ascent puts the top of the text at the top of
    // the box.
    const QPointF baseline(x, box.top() + metrics.ascent());
    // A fixed box confines its text to its width; the rare overflow is clipped.
    if (item.clip && width > box.width()) {
        painter.save();
        // The clip reaches one box height above and below, so only the sides cut and tall or deep
        // letters stay whole.
        painter.setClipRect(
            QRectF(box.left(), box.top() - box.height(), box.width(), box.height() * 3));
        painter.drawText(baseline, item.text);
        painter.restore();
        return;
    }
    painter.drawText(baseline, item.text);
}

void PagePainter::paintImage(QPainter& painter, const PageItem& item) {
    const QRectF target =
        imageTarget(item.box, *item.image, item.centre, item.keepAspect, item.stretch);
    painter.save();
    // An image at its own size may be larger than its box; what sticks out is cut.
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
        // A 200 by 100 pixel image in a 50 by 50 mm box becomes 50 by 25 mm.
        if (keepAspect)
            size = QSizeF(image.size()).scaled(box.size(), Qt::KeepAspectRatio);
    } else {
        // At its own size: the image's resolution, 96 dpi when it records none.
        const double dotsPerMm =
            image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() / 1000.0 : 96.0 / 25.4;
        size = QSizeF(image.width() / dotsPerMm, image.height() / dotsPerMm);
    }
    QPointF topLeft = box.topLeft();
    // For an image larger than the box the offsets are negative, so it overhangs equally on
    // opposite sides.
    if (centre)
        topLeft +=
            QPointF((box.width() - size.width()) / 2.0, (box.height() - size.height()) / 2.0);
    return QRectF(topLeft, size);
}

} // namespace korva
