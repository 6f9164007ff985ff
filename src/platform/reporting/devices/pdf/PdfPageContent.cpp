/*
 * Translates a page's items, in their order, into the operators of a PDF content stream, from
 * millimetres measured downwards into points measured upwards. It mirrors the graphics state the
 * stream has reached, so colours, widths and fonts are written only when they change. Text objects
 * and line paths stay open across neighbouring items, and vertical rules are held back so that
 * touching segments join. Whatever is open or held back must be closed or written before an
 * operator that can't stand inside it or would paint over it in the wrong order.
 */
#include "PdfPageContent.h"

#include "PdfFont.h"
#include "PdfResources.h"
#include "PdfSyntax.h"
#include "platform/reporting/page/FontResolver.h"
#include "platform/reporting/page/GlyphMetrics.h"
#include "platform/reporting/page/PagePainter.h"

#include <QGlyphRun>
#include <QTextLayout>

#include <cmath>
#include <cstring>

namespace korva::pdf {

namespace {

qint64 hundredths(double value) {
    return std::llround(value * 100.0);
}

} // namespace

PdfPageContent::PdfPageContent(PdfResources& resources)
    : m_resources(resources) {}

const QByteArray& PdfPageContent::render(const Page& page) {
    // Keeps the capacity the earlier pages grew.
    m_out.resize(0);
    m_out.reserve(64 * 1024);
    m_pageHeight = page.paperMm().height() * pointsPerMm;
    // A new content stream starts from the default graphics state.
    m_state = State{};
    m_inText = false;
    m_inLines = false;
    m_rules.clear();
    page.forEachItem([&](const PageItem& item) {
        // A rule that continues a pending one leaves the text object open.
        if (item.kind == PageItem::Kind::Line && extendRule(item))
            return;
        if (item.kind != PageItem::Kind::Text)
            endText();
        if (item.kind != PageItem::Kind::Line)
            endLines();
        switch (item.kind) {
        case PageItem::Kind::Rect:
            // A filled box or an image may cover earlier rules, so those are drawn first to stay
            // underneath.
            writeRules();
            rect(item);
            break;
        case PageItem::Kind::Line:
            line(item);
            break;
        case PageItem::Kind::Image:
            writeRules();
            image(item);
            break;
        case PageItem::Kind::Text:
            // Only rules of another colour have to go out before the text; overlap in the same
            // colour looks alike in either order.
            if (item.font)
                writeRulesUnder(item.font->color);
            text(item);
            break;
        }
    });
    // Writing rules closes text and lines itself; the two calls after it matter when no rules are
    // pending.
    writeRules();
    endText();
    endLines();
    return m_out;
}

const PdfPageContent::Face& PdfPageContent::face(const FontDescription& fontDescription) {
    // Faces are cached by the address of the description, not its value, so an address has to mean
    // the same font as long as the cache lives. Neighbouring items often share a font, and this
    // check spares them the lookup.
    if (&fontDescription == m_lastFontDescription)
        return *m_lastFace;
    auto found = m_faces.find(&fontDescription);
    if (found == m_faces.end()) {
        Face resolved;
        resolved.shaping = resolveFont(fontDescription);
        resolved.shaping.setPixelSize(static_cast<int>(emUnits));
        const QRawFont raw = QRawFont::fromFont(resolved.shaping);
        // Without a valid raw font, the face has no PdfFont and text() leaves its items to
        // shapedText().
        if (raw.isValid())
            resolved.font = &m_resources.font(raw);
        // Font units in one millimetre at this size: at 10 points an em is about 3.53 mm, so its
        // 1000 units make about 283 per millimetre.
        resolved.unitsPerMm = emUnits / (fontDescription.pointSize / pointsPerMm);
        found = m_faces.insert(&fontDescription, resolved);
    }
    m_lastFontDescription = &fontDescription;
    m_lastFace = &*found;
    return *found;
}

QPointF PdfPageContent::toPoints(QPointF mm) const {
    // On A4 the top edge, y = 0 mm, becomes about 841.89 points and the bottom edge becomes 0.
    return QPointF(mm.x() * pointsPerMm, m_pageHeight - mm.y() * pointsPerMm);
}

void PdfPageContent::appendPoint(QPointF mm) {
    const QPointF point = toPoints(mm);
    appendNumber(m_out, point.x());
    m_out.append(' ');
    appendNumber(m_out, point.y());
    m_out.append(' ');
}

void PdfPageContent::appendRect(const QRectF& mm) {
    // The box's bottom has the larger y in millimetres but is the lower edge in PDF, where a
    // rectangle starts at its lower left corner. The path is left for the caller to fill, stroke
    // or clip with.
    appendPoint(mm.bottomLeft());
    appendNumber(m_out, mm.width() * pointsPerMm);
    m_out.append(' ');
    appendNumber(m_out, mm.height() * pointsPerMm);
    m_out.append(" re ");
}

void PdfPageContent::appendColour(const QColor& colour) {
    for (const float component : {colour.redF(), colour.greenF(), colour.blueF()}) {
        appendNumber(m_out, component, 3);
        m_out.append(' ');
    }
}

void PdfPageContent::setFill(const QColor& colour) {
    // m_state must match what the stream has set so far; a stale value here would drop a colour
    // change that is needed.
    if (m_state.fill == colour)
        return;
    m_state.fill = colour;
    appendColour(colour);
    m_out.append("rg\n");
}

void PdfPageContent::setStroke(const QColor& colour) {
    if (m_state.stroke == colour)
        return;
    m_state.stroke = colour;
    appendColour(colour);
    m_out.append("RG\n");
}

void PdfPageContent::setLineWidth(double width) {
    if (m_state.lineWidth == width)
        return;
    m_state.lineWidth = width;
    appendNumber(m_out, width, 3);
    m_out.append(" w\n");
}

void PdfPageContent::setFont(const PdfFont& font, double size) {
    if (m_state.font == &font && m_state.fontSize == size)
        return;
    m_state.font = &font;
    m_state.fontSize = size;
    m_out.append('/' + font.resourceName() + ' ');
    appendNumber(m_out, size, 3);
    m_out.append(" Tf\n");
}

// There is one slot for the saved state, so saves can't nest: each needs its restore() before the
// next. Open text and paths are ended first because "q" may not stand inside them.
void PdfPageContent::save() {
    // Pending rules are drawn outside the clip that follows.
    writeRules();
    endText();
    endLines();
    m_saved = m_state;
    m_out.append("q\n");
}

void PdfPageContent::restore() {
    endText();
    endLines();
    // "Q" brings back the colours, width and font from before the save, so the mirror has to go
    // back with it.
    m_state = m_saved;
    m_out.append("Q\n");
}

void PdfPageContent::clip(const QRectF& mm) {
    save();
    appendRect(mm);
    // "W" makes the rectangle the clip and "n" ends the path without painting it. The clip lasts
    // until the caller's restore().
    m_out.append("W n\n");
}

void PdfPageContent::beginText() {
    if (m_inText)
        return;
    m_inText = true;
    // "BT" resets the text position to the origin, so the relative moves start again from zero.
    m_lineX = 0;
    m_lineY = 0;
    m_out.append("BT\n");
}

void PdfPageContent::endText() {
    if (!m_inText)
        return;
    m_inText = false;
    m_out.append("ET\n");
}

void PdfPageContent::moveTo(QPointF point, const QByteArray& then) {
    // Relative moves, in the hundredths actually written, so rounding never accumulates.
    const qint64 x = hundredths(point.x());
    const qint64 y = hundredths(point.y());
    // Written backwards into one buffer and appended at once: a page moves to every text.
    static constexpr char op[] = " Td";
    // Room for two numbers and the operator; the terminating zero counted in sizeof op isn't
    // copied, and its byte serves for the space between the numbers.
    char buffer[2 * maxFixedLength + sizeof op];
    char* const end = buffer + sizeof buffer;
    char* start = end - (sizeof op - 1);
    std::memcpy(start, op, sizeof op - 1);
    // Filled from the end, so y goes in before x although x is read first.
    start = writeFixedBackward(start, y - m_lineY, 2);
    *--start = ' ';
    start = writeFixedBackward(start, x - m_lineX, 2);
    // The move and what follows it grow the stream once.
    const qsizetype moveLength = end - start;
    const qsizetype at = m_out.size();
    m_out.resize(at + moveLength + then.size());
    char* out = m_out.data() + at;
    std::memcpy(out, start, static_cast<std::size_t>(moveLength));
    std::memcpy(out + moveLength, then.constData(), static_cast<std::size_t>(then.size()));
    m_lineX = x;
    m_lineY = y;
}

void PdfPageContent::text(const PageItem& item) {
    if (item.text.isEmpty())
        return;
    const Face& resolved = face(*item.font);
    // The box is scaled to font units, the measure of the text's width and ascent; the origin is
    // divided back to millimetres below.
    const QRectF box(item.box.left() * resolved.unitsPerMm, item.box.top() * resolved.unitsPerMm,
                     item.box.width() * resolved.unitsPerMm,
                     item.box.height() * resolved.unitsPerMm);
    // Null when the face has no font or lacks a glyph for some character; both cases go through
    // shaping.
    const ShownText* shown = resolved.font ? resolved.font->show(item.text) : nullptr;
    if (!shown) {
        shapedText(item, resolved, box);
        return;
    }
    // A fixed box confines its text to its room; what still reaches beyond it is cut.
    const bool clipped = reachesOutOfRoom(item, box, shown->width, resolved.unitsPerMm);
    // The clip comes before the colour is set, so that the colour belongs to the saved block and
    // restore() drops both together.
    if (clipped)
        clip(roomClipRect(item));
    setFill(item.font->color);
    // Where GlyphMetrics::place() puts the text's first glyph.
    const QPointF origin(alignedLeft(item.align, box, shown->width),
                         box.top() + resolved.font->metrics().ascent());
    show(*resolved.font, item.font->pointSize, origin / resolved.unitsPerMm, shown->operation);
    if (clipped)
        restore();
}

void PdfPageContent::show(const PdfFont& font, double size, QPointF origin,
                          const QByteArray& operation) {
    // The text object has to be open before the move, as beginText() resets the position the move
    // is measured from.
    beginText();
    setFont(font, size);
    moveTo(toPoints(origin), operation);
}

void PdfPageContent::shapedText(const PageItem& item, const Face& resolved, const QRectF& box) {
    // Text with characters the font lacks: shaping picks fallback fonts, run by run.
    QTextLayout layout(item.text, resolved.shaping);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    // Shaping runs at emUnits pixels, so the width and the glyph positions are in the same font
    // units as the box.
    const double width = line.naturalTextWidth();
    const QPointF origin(alignedLeft(item.align, box, width), box.top());
    const bool clipped = reachesOutOfRoom(item, box, width, resolved.unitsPerMm);
    if (clipped)
        clip(roomClipRect(item));
    setFill(item.font->color);
    const QList<uint> characters = item.text.toUcs4();
    for (const QGlyphRun& run : layout.glyphRuns()) {
        PdfFont& font = m_resources.font(run.rawFont());
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        // A shaped run doesn't say which character each glyph came from. Each character's own
        // glyph is looked up in the run's font and recorded if the run contains it, so that this
        // text can be copied; index 0 is the missing glyph and is passed over.
        for (const uint character : characters) {
            const char32_t codePoint = character;
            const QList<quint32> own =
                run.rawFont().glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
            if (!own.isEmpty() && own.first() != 0 && glyphs.contains(own.first()))
                font.use(own.first(), codePoint);
        }
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            // Also records glyphs that no single character maps to, such as ligatures, so they are
            // embedded. The 0 doesn't overwrite a character recorded above.
            font.use(glyphs.at(i), 0);
            const QPointF at = (origin + positions.at(i)) / resolved.unitsPerMm;
            // Each glyph gets its own move, which keeps the exact position shaping gave it.
            show(font, item.font->pointSize, at,
                 showOperation(font.metrics(), {glyphs.at(i)}, {0.0}));
        }
    }
    if (clipped)
        restore();
}

void PdfPageContent::rect(const PageItem& item) {
    if (item.fill) {
        setFill(*item.fill);
        appendRect(item.box);
        m_out.append("f\n");
    }
    // The outline follows the fill, or the fill would cover the inner half of the pen.
    if (item.stroke) {
        setStroke(*item.stroke);
        setLineWidth(item.pen * pointsPerMm);
        appendRect(item.box);
        m_out.append("S\n");
    }
}

void PdfPageContent::line(const PageItem& item) {
    const QColor colour = item.stroke.value_or(Qt::black);
    const double width = item.pen * pointsPerMm;
    writeRulesUnder(colour);
    // Lines of one colour and width share a path and a single stroke. Colour and width may not
    // change while a path is being built, so the path is stroked before either does.
    if (m_inLines && (m_state.stroke != colour || m_state.lineWidth != width))
        endLines();
    setStroke(colour);
    setLineWidth(width);
    m_inLines = true;
    appendPoint(item.box.topLeft());
    m_out.append("m ");
    appendPoint(item.box.bottomRight());
    m_out.append("l\n");
}

bool PdfPageContent::extendRule(const PageItem& item) {
    // Row bands place their segments at the same hundredths of a millimetre where one ends and
    // the next begins; anything closer than that is the same point.
    constexpr double samePoint = 1e-6;
    // Takes strictly vertical lines drawn downwards; the others go to line().
    if (item.box.width() != 0.0 || item.box.height() <= 0.0)
        return false;
    const QColor colour = item.stroke.value_or(Qt::black);
    const double width = item.pen * pointsPerMm;
    // Pending rules share one colour and width, so a line that differs is refused and drawn by
    // line(), which first writes the pending rules if their colour is another.
    if (!m_rules.empty() && (m_rulesColour != colour || m_rulesWidth != width))
        return false;
    m_rulesColour = colour;
    m_rulesWidth = width;
    const double x = item.box.left();
    for (Rule& rule : m_rules) {
        // Segments at x = 30 from 10 to 15 and from 15 to 20 become one rule from 10 to 20. A
        // segment that continues no pending rule starts its own.
        if (std::abs(rule.x - x) < samePoint &&
            std::abs(rule.bottom - item.box.top()) < samePoint) {
            rule.bottom = item.box.bottom();
            return true;
        }
    }
    m_rules.push_back({x, item.box.top(), item.box.bottom()});
    return true;
}

void PdfPageContent::writeRulesUnder(const QColor& colour) {
    if (colour != m_rulesColour)
        writeRules();
}

void PdfPageContent::writeRules() {
    if (m_rules.empty())
        return;
    // Path operators can't stand inside a text object, and an open line path may have another
    // colour or width, so both are ended before the stroke is set.
    endText();
    endLines();
    setStroke(m_rulesColour);
    setLineWidth(m_rulesWidth);
    for (const Rule& rule : m_rules) {
        appendPoint(QPointF(rule.x, rule.top));
        m_out.append("m ");
        appendPoint(QPointF(rule.x, rule.bottom));
        m_out.append("l\n");
    }
    m_out.append("S\n");
    m_rules.clear();
}

void PdfPageContent::endLines() {
    if (!m_inLines)
        return;
    m_inLines = false;
    m_out.append("S\n");
}

void PdfPageContent::image(const PageItem& item) {
    const QRectF target =
        imageTarget(item.box, *item.image, item.centre, item.keepAspect, item.stretch);
    const QByteArray name = m_resources.image(*item.image);
    // The target may be larger than the item's box; clipping to the box cuts off what sticks out.
    clip(item.box);
    const QPointF corner = toPoints(target.bottomLeft());
    // An image is drawn into a unit square, and this matrix stretches it to the target's size and
    // moves it to the lower left corner. restore() then undoes the matrix along with the clip.
    for (const double value : {target.width() * pointsPerMm, 0.0, 0.0,
                               target.height() * pointsPerMm, corner.x(), corner.y()}) {
        appendNumber(m_out, value, 3);
        m_out.append(' ');
    }
    m_out.append("cm /" + name + " Do\n");
    restore();
}

} // namespace korva::pdf
