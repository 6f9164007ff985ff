/*
 * Turns a report band into a stamp, a reusable set of positioned shapes, pictures and texts, and
 * places it on pages. Values that change between placements become slots in the stamp, and place()
 * supplies their texts. The stamp is rebuilt only when the band's revision has changed. The slot
 * items of the stamp and m_slots must stay in the same order, since texts are handed to the page
 * by position alone.
 */
#include "BandLayout.h"

#include "TextRoom.h"
#include "Totals.h"
#include "platform/core/DateText.h"
#include "platform/core/FormatSettings.h"
#include "platform/reporting/page/FontResolver.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva {

namespace {

// A point is 1/72 inch, so a 1 pt border comes to about 35 hundredths of a millimetre.
HundredthsOfMm pointsToHundredthsOfMm(double points) {
    return toHundredthsOfMm(points * 25.4 / 72.0);
}

// The clamp keeps the 16-bit cast from wrapping: negative widths become 0, and the largest result
// is 65534, or 655.34 mm.
std::uint16_t fitWidth(double mm) {
    return static_cast<std::uint16_t>(std::clamp(toHundredthsOfMm(mm), 0, 0xFFFE));
}

// The caller sets the kind. The room starts out as the box itself, and rebuild() later hands the
// items to assignTextRooms.
StampItem textItem(const ElementDesign& design, HundredthsOfMm xOrigin, std::uint16_t font) {
    StampItem item;
    item.x = xOrigin + toHundredthsOfMm(design.box.left());
    item.y = toHundredthsOfMm(design.box.top());
    item.width = toHundredthsOfMm(design.box.width());
    item.height = toHundredthsOfMm(design.box.height());
    item.align = design.text.align;
    item.fit = design.text.fit;
    item.clip = !design.text.fit;
    item.roomLeft = item.x;
    item.roomRight = item.x + item.width;
    item.font = font;
    return item;
}

/// Narrows a fit box to its text, keeping the edge its alignment anchors.
void fitItem(StampItem& item, HundredthsOfMm width) {
    // For a box at 1000 that is 3000 wide and a text of 1200, right alignment moves x to 2800 and
    // keeps the right edge at 4000; centring moves it to 1900; other alignments keep 1000.
    if (item.align == TextAlign::Right)
        item.x += item.width - width;
    else if (item.align == TextAlign::Centre)
        item.x += (item.width - width) / 2;
    // Set last, because the shifts above need the old width.
    item.width = width;
}

// Gives nothing for kinds without a graphic, such as texts and subreports, so rebuild() can pass
// it every visible element.
std::optional<StampItem> graphicItem(const ReportElement& element, HundredthsOfMm xOrigin,
                                     StampTable& stamps) {
    const ElementDesign& design = element.design();
    StampItem item;
    item.x = xOrigin + toHundredthsOfMm(design.box.left());
    item.y = toHundredthsOfMm(design.box.top());
    item.width = toHundredthsOfMm(design.box.width());
    item.height = toHundredthsOfMm(design.box.height());
    switch (design.kind) {
    case ElementKind::Shape:
        item.kind = StampItem::Kind::Rect;
        // An invalid QColor stands for a missing fill or border.
        item.fill = design.shape.fill.value_or(QColor());
        item.stroke = design.shape.border.value_or(QColor());
        item.pen = pointsToHundredthsOfMm(design.shape.borderWidthPt);
        return item;
    case ElementKind::Line:
        item.kind = StampItem::Kind::Line;
        item.stroke = design.line.color;
        item.pen = pointsToHundredthsOfMm(design.line.weightPt);
        // The line runs along one edge of its box: without height it lies along the top, without
        // width it stands at the left.
        if (design.line.edge == LineEdge::Top)
            item.height = 0;
        else
            item.width = 0;
        return item;
    case ElementKind::Image:
        if (element.picture().isNull())
            return std::nullopt;
        item.kind = StampItem::Kind::Image;
        item.image = stamps.imageId(element.picture());
        item.centre = design.image.centre;
        item.keepAspect = design.image.keepAspect;
        item.stretch = design.image.stretch;
        return item;
    default:
        return std::nullopt;
    }
}

} // namespace

// sources must run parallel to the band's elements, because rebuild() looks them up by the same
// index. The band is kept by pointer and must outlive the layout.
BandLayout::BandLayout(ReportBand& band, HundredthsOfMm xOrigin, HundredthsOfMm width,
                       std::vector<ElementSource> sources)
    : m_band(&band)
    , m_xOrigin(xOrigin)
    , m_width(width)
    , m_height(toHundredthsOfMm(band.design().height))
    , m_sources(std::move(sources)) {}

ReportElement* BandLayout::visibleSubReport() const {
    for (const auto& element : m_band->elements()) {
        if (element->kind() == ElementKind::SubReport && element->isVisible())
            return element.get();
    }
    return nullptr;
}

// The cached id belongs to the table it was made in, so later calls must pass the same one.
std::uint32_t BandLayout::stamp(StampTable& stamps, TextMeasure& measure) {
    if (m_builtRevision != m_band->revision())
        rebuild(stamps, measure);
    return m_stamp;
}

void BandLayout::rebuild(StampTable& stamps, TextMeasure& measure) {
    Stamp stamp;
    // The old slots describe the previous stamp and would shift the texts of the new one.
    m_slots.clear();
    const auto& elements = m_band->elements();
    // Shapes, lines and images lie beneath the texts, each kind in the template's order.
    for (const auto& element : elements) {
        if (!element->isVisible())
            continue;
        if (auto item = graphicItem(*element, m_xOrigin, stamps))
            stamp.items.push_back(std::move(*item));
    }
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const ReportElement& element = *elements[i];
        if (!element.isVisible() || !element.design().isText())
            continue;
        const std::uint16_t font = stamps.fontId(element.design().text.font);
        StampItem item = textItem(element.design(), m_xOrigin, font);
        if (m_sources[i].kind == ElementSource::Kind::Static) {
            // An empty caption adds no item. A slot is added regardless, since its text is known
            // only when the band is placed.
            if (element.caption().isEmpty())
                continue;
            item.kind = StampItem::Kind::Text;
            item.text = element.caption();
            if (item.fit)
                fitItem(item, fitWidth(measure.widthMm(font, stamps.font(font), item.text)));
        } else {
            item.kind = StampItem::Kind::Slot;
            // Pushed together with its item, so the nth slot item of the stamp matches the nth
            // entry here.
            m_slots.push_back({&element, m_sources[i], font, ValueText(element.design().text)});
        }
        stamp.items.push_back(std::move(item));
    }
    // Needs the complete item list, so it runs after both loops. The band's left and right edges
    // bound the rooms.
    assignTextRooms(stamp.items, m_xOrigin, m_xOrigin + m_width);
    stamp.slotCount = static_cast<std::uint32_t>(m_slots.size());
    m_stamp = stamps.addStamp(std::move(stamp));
    // Recorded last: if building throws, the revision still differs and the next call builds
    // again.
    m_builtRevision = m_band->revision();
}

void BandLayout::place(Page& page, HundredthsOfMm y, StampTable& stamps, TextMeasure& measure,
                       const PrintContext& context) {
    // This comes before the loop because it may rebuild m_slots. Each slot then adds exactly one
    // text, even an empty one, to keep the positions matched.
    page.place(stamp(stamps, measure), y);
    for (const Slot& slot : m_slots) {
        const QString text = slotText(slot, context);
        const ElementDesign& design = slot.element->design();
        if (design.text.fit) {
            page.addSlot(text, fitWidth(measure.widthMm(slot.font, stamps.font(slot.font), text)));
        } else if (printsNumber(slot, context)) {
            // A number is never shown in part: wider than its box, it takes the room it needs
            // on the side its alignment grows toward, as a fit box does.
            const double width = measure.widthMm(slot.font, stamps.font(slot.font), text);
            // Both widths are in millimetres. In a box of 20 mm, a number 23.4 mm wide is passed
            // with its own width, while one of 18 mm keeps the box.
            if (width > design.box.width())
                page.addSlot(text, fitWidth(width));
            else
                page.addSlot(text);
        } else {
            page.addSlot(text);
        }
    }
}

// Tells place() which values may outgrow their box. A column is judged by the value in the current
// row, so the answer can differ from row to row.
bool BandLayout::printsNumber(const Slot& slot, const PrintContext& context) const {
    switch (slot.source.kind) {
    case ElementSource::Kind::Total:
        return true;
    case ElementSource::Kind::Column: {
        if (!context.row)
            return false;
        const ReportValue& value = (*context.row)[static_cast<std::size_t>(slot.source.index)];
        return value.isNumeric();
    }
    case ElementSource::Kind::Variable:
        return slot.element->design().variable == SystemVariableKind::PageNumber ||
               slot.element->design().variable == SystemVariableKind::PageNumberCaption;
    case ElementSource::Kind::Static:
        break;
    }
    return false;
}

QString BandLayout::slotText(const Slot& slot, const PrintContext& context) const {
    const TextDesign& text = slot.element->design().text;
    switch (slot.source.kind) {
    case ElementSource::Kind::Column:
        if (!context.row)
            return {};
        return slot.value((*context.row)[static_cast<std::size_t>(slot.source.index)]);
    case ElementSource::Kind::Total:
        return slot.value(context.totals->value(slot.source.index));
    case ElementSource::Kind::Variable:
        break;
    case ElementSource::Kind::Static:
        return slot.element->caption();
    }
    // Only the date and time variables use the display format; page numbers ignore it.
    const bool formatted = !text.displayFormat.isEmpty();
    switch (slot.element->design().variable) {
    case SystemVariableKind::DateAndTime:
        return formatted ? formatDateTime(text.displayFormat, context.pageTime)
                         : dateTimeToText(context.pageTime);
    case SystemVariableKind::Date:
        return formatted ? formatDateTime(text.displayFormat, context.pageTime)
                         : dateToText(context.pageTime);
    case SystemVariableKind::Time:
        return formatDateTime(formatted ? text.displayFormat
                                        : moduleFormatSettings().longTimePattern,
                              context.pageTime);
    case SystemVariableKind::PageNumber:
        return QString::number(context.pageNumber);
    case SystemVariableKind::PageNumberCaption:
        // A caption "Page" on page 7 gives "Page 7".
        return context.pageCaption + u' ' + QString::number(context.pageNumber);
    }
    return {};
}

} // namespace korva
