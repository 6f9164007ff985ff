/*
 * Stores a page compactly and resolves it into drawings on demand. place() and addSlot() append to
 * three parallel stores: placements of shared stamps, slot ranges and one UTF-8 buffer.
 * forEachItem() walks them in the same order, turning each stamp item into a PageItem in
 * millimetres and putting the slot texts in. Items, comparison and dumps build on that walk, so
 * slots must be added in the order of the stamp's slot items. The last two functions help a device
 * decide whether and where to clip a text.
 */
#include "PageModel.h"

#include "GlyphMetrics.h"
#include "platform/reporting/template/ReportError.h"

#include <limits>

namespace korva {

Page::Page(std::shared_ptr<const StampTable> stamps, QSizeF paperMm, int number)
    : m_stamps(std::move(stamps))
    , m_paperMm(paperMm)
    , m_number(number) {}

void Page::place(std::uint32_t stamp, HundredthsOfMm y) {
    // The placement's slots begin where the list now ends: with three slots stored, the next
    // addSlot() fills slot 3. All slots of a placement must therefore be added before the next
    // place().
    m_placements.push_back({stamp, y, static_cast<std::uint32_t>(m_slots.size())});
}

void Page::addSlot(QStringView text, std::uint16_t width) {
    // Taken before the text is appended, so it marks where this slot's bytes begin.
    const auto offset = static_cast<std::uint32_t>(m_text.size());
    if (!text.isEmpty()) {
        // Most report text is ASCII: copy it byte for byte and convert only the rest.
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            const qsizetype start = m_text.size();
            m_text.resize(start + text.size());
            char* out = m_text.data() + start;
            for (QChar c : text)
                *out++ = static_cast<char>(c.unicode());
        } else {
            m_text.append(text.toUtf8());
        }
    }
    const auto length = static_cast<std::size_t>(m_text.size()) - offset;
    // The limit is in UTF-8 bytes, not characters, because the slot keeps its length in 16 bits:
    // 65536 would wrap to 0.
    if (length > std::numeric_limits<std::uint16_t>::max())
        throw ReportError(QStringLiteral("A text of a report is longer than 65535 bytes."));
    m_slots.push_back({offset, static_cast<std::uint16_t>(length), width});
}

void Page::squeeze() {
    m_placements.shrink_to_fit();
    m_slots.shrink_to_fit();
    m_text.squeeze();
    m_outline.shrink_to_fit();
}

namespace {

/// Sets every field of `out` to the drawing of `item`: one item serves each drawing of a page in
/// turn, as a new one would (a page draws thousands).
void resolveItem(PageItem& out, const StampItem& item, const StampTable& stamps,
                 HundredthsOfMm bandY) {
    const double x = toMillimetres(item.x);
    // Band and item offsets are added as whole hundredths and converted once: 1234 + 250 = 1484
    // gives 14.84 mm.
    const double y = toMillimetres(bandY + item.y);
    out.box = QRectF(x, y, toMillimetres(item.width), toMillimetres(item.height));
    out.pen = toMillimetres(item.pen);
    // Text and slot items keep the old text for now, as their case below assigns it anyway.
    if (item.kind != StampItem::Kind::Text && item.kind != StampItem::Kind::Slot)
        out.text = QString();
    out.font = nullptr;
    out.align = TextAlign::Left;
    out.clip = false;
    out.roomLeft = 0.0;
    out.roomRight = 0.0;
    out.fill.reset();
    out.stroke.reset();
    out.image = nullptr;
    out.centre = true;
    out.keepAspect = true;
    out.stretch = true;
    switch (item.kind) {
    case StampItem::Kind::Rect:
        out.kind = PageItem::Kind::Rect;
        // An invalid colour means there is nothing to fill, which the item shows as an empty
        // optional; the border works the same way.
        if (item.fill.isValid())
            out.fill = item.fill;
        if (item.stroke.isValid())
            out.stroke = item.stroke;
        break;
    case StampItem::Kind::Line:
        out.kind = PageItem::Kind::Line;
        out.stroke = item.stroke;
        break;
    case StampItem::Kind::Image:
        out.kind = PageItem::Kind::Image;
        // The item only borrows the image, as it does the font below, so both pointers depend on
        // the stamp table staying alive.
        out.image = &stamps.image(item.image);
        out.centre = item.centre;
        out.keepAspect = item.keepAspect;
        out.stretch = item.stretch;
        break;
    case StampItem::Kind::Text:
    case StampItem::Kind::Slot:
        out.kind = PageItem::Kind::Text;
        out.text = item.text;
        out.font = &stamps.font(item.font);
        out.align = item.align;
        out.clip = item.clip;
        out.roomLeft = toMillimetres(item.roomLeft);
        out.roomRight = toMillimetres(item.roomRight);
        break;
    }
}

/// Moves a fit box to the width of its text, keeping the edge its alignment anchors.
void fitBox(PageItem& item, HundredthsOfMm width) {
    // For a box from 20 to 60 and a text 25 wide, the left edge moves to 35 for Right (the right
    // edge stays at 60), to 27.5 for Centre, and stays at 20 for Left.
    const double oldWidth = item.box.width();
    const double newWidth = toMillimetres(width);
    if (item.align == TextAlign::Right)
        item.box.moveLeft(item.box.left() + oldWidth - newWidth);
    else if (item.align == TextAlign::Centre)
        item.box.moveLeft(item.box.left() + (oldWidth - newWidth) / 2.0);
    item.box.setWidth(newWidth);
}

/// Sets `text` to UTF-8 bytes, in its own buffer when no one shares it: most report text is
/// ASCII, widened byte by byte.
void assignUtf8(QString& text, const char* bytes, qsizetype length) {
    for (qsizetype i = 0; i < length; ++i) {
        // One byte outside ASCII makes the whole text go through the UTF-8 decoder, as widening
        // works only where a byte is a character.
        if (static_cast<unsigned char>(bytes[i]) >= 0x80) {
            text = QString::fromUtf8(bytes, length);
            return;
        }
    }
    // While a visitor's copy shares the buffer, writing through data() would first copy the old
    // text, only to overwrite it. A fresh uninitialised string avoids that and leaves the
    // visitor's copy untouched.
    if (text.isDetached())
        text.resize(length);
    else
        text = QString(length, Qt::Uninitialized);
    if (length == 0)
        return;
    QChar* out = text.data();
    for (qsizetype i = 0; i < length; ++i)
        out[i] = QLatin1Char(bytes[i]);
}

} // namespace

void Page::forEachItem(const std::function<void(const PageItem&)>& visit) const {
    // One buffer takes each slot's text in turn; a visitor that keeps a text shares it, and the
    // next text then takes a buffer of its own.
    QString slotText;
    PageItem resolved;
    for (const Placement& placement : m_placements) {
        const Stamp& stamp = m_stamps->stamp(placement.stamp);
        // Moves on by one for each slot item of the stamp, so the placement needs as many stored
        // slots as its stamp has slot items.
        std::uint32_t slot = placement.firstSlot;
        for (const StampItem& item : stamp.items) {
            // Also lets go of the last slot's text, whose buffer the next one then reuses.
            resolveItem(resolved, item, *m_stamps, placement.y);
            if (item.kind == StampItem::Kind::Slot) {
                const SlotText& text = m_slots[slot++];
                assignUtf8(slotText, m_text.constData() + text.offset, text.length);
                resolved.text = slotText;
                // A stored width replaces the stamp's: 2500 makes the box 25 mm wide. Clipping
                // goes off with it, whatever the stamp says.
                if (text.width != SlotText::designedWidth) {
                    fitBox(resolved, text.width);
                    resolved.clip = false;
                }
            }
            // The same object is passed for each drawing and overwritten for the next, so a
            // visitor must copy what it wants to keep.
            visit(resolved);
        }
    }
}

std::vector<PageItem> Page::items() const {
    std::vector<PageItem> result;
    // Each copy shares its slot text, which makes the next slot take a new buffer. The font and
    // image pointers are copied as they are and still need the stamp table.
    forEachItem([&result](const PageItem& item) { result.push_back(item); });
    return result;
}

std::size_t Page::memoryUsage() const {
    // Counts capacity rather than size, so spare room shows here until squeeze() releases it.
    std::size_t total = sizeof(Page) + m_placements.capacity() * sizeof(Placement) +
                        m_slots.capacity() * sizeof(SlotText) +
                        static_cast<std::size_t>(m_text.capacity()) +
                        m_outline.capacity() * sizeof(OutlineEntry);
    for (const OutlineEntry& entry : m_outline)
        total += static_cast<std::size_t>(entry.text.capacity()) * sizeof(QChar);
    return total;
}

// The parts are taken over as they are: each firstSlot must index into `slots`, and each slot's
// range must lie within `text`. The outline starts empty and has to be added through
// addOutlineEntry().
Page Page::fromParts(std::shared_ptr<const StampTable> stamps, QSizeF paperMm, int number,
                     std::vector<Placement> placements, std::vector<SlotText> slots,
                     QByteArray text) {
    Page page(std::move(stamps), paperMm, number);
    page.m_placements = std::move(placements);
    page.m_slots = std::move(slots);
    page.m_text = std::move(text);
    return page;
}

namespace {

bool sameItem(const PageItem& a, const PageItem& b) {
    // Fonts and images are compared by value, since two pages may use different stamp tables. The
    // first test makes sure both pointers are null or both are set before either is dereferenced.
    const bool sameFont =
        (a.font == nullptr) == (b.font == nullptr) && (a.font == nullptr || *a.font == *b.font);
    const bool sameImage = (a.image == nullptr) == (b.image == nullptr) &&
                           (a.image == nullptr || *a.image == *b.image);
    return a.kind == b.kind && a.box == b.box && a.text == b.text && sameFont &&
           a.align == b.align && a.clip == b.clip && a.roomLeft == b.roomLeft &&
           a.roomRight == b.roomRight && a.fill == b.fill && a.stroke == b.stroke &&
           a.pen == b.pen && sameImage && a.centre == b.centre && a.keepAspect == b.keepAspect &&
           a.stretch == b.stretch;
}

} // namespace

bool samePages(const Page& a, const Page& b) {
    // Number and paper size are checked first, which spares resolving the drawings of pages that
    // differ there.
    if (a.m_number != b.m_number || a.m_paperMm != b.m_paperMm)
        return false;
    const std::vector<PageItem> left = a.items();
    const std::vector<PageItem> right = b.items();
    // Equal counts also keep the index into `right` below within its range.
    if (left.size() != right.size())
        return false;
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (!sameItem(left[i], right[i]))
            return false;
    }
    return true;
}

bool reachesOutOfRoom(const PageItem& item, const QRectF& box, double width, double unitsPerMm) {
    if (!item.clip)
        return false;
    // A hundredth of a millimetre of rounding never cuts a text.
    const double tolerance = 0.01 * unitsPerMm;
    // Uses the `box` passed in, in the device's units, not item.box in mm. At 10 units per mm a
    // room of 20 to 50 mm spans 200 to 500; a text 310 wide aligned right to 500 starts at 190,
    // below 199.9, and so reaches out.
    const double left = alignedLeft(item.align, box, width);
    return left < item.roomLeft * unitsPerMm - tolerance ||
           left + width > item.roomRight * unitsPerMm + tolerance;
}

QRectF roomClipRect(const PageItem& item) {
    // One box height is added above and one below: a box at 50 mm that is 5 mm high is clipped
    // from 45 to 60 mm.
    return QRectF(item.roomLeft, item.box.top() - item.box.height(), item.roomRight - item.roomLeft,
                  item.box.height() * 3);
}

} // namespace korva
