// Generated pages: what each page draws, in millimetres, in drawing order.
#pragma once

#include "StampTable.h"

#include <QByteArray>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace korva {

/// One drawing of a page, resolved for a device. Boxes are in mm from the paper's top-left.
struct PageItem {
    enum class Kind { Rect, Line, Image, Text };
    Kind kind = Kind::Text;
    /// A line runs from box.topLeft() to box.bottomRight() (one of its sides is 0).
    QRectF box;
    QString text;
    const FontDescription* font = nullptr;
    TextAlign align = TextAlign::Left;
    /// The text is confined to its room: what reaches beyond roomLeft..roomRight (mm from the
    /// paper's left edge) is cut.
    bool clip = false;
    double roomLeft = 0.0;
    double roomRight = 0.0;
    std::optional<QColor> fill;
    std::optional<QColor> stroke;
    /// Width of a line or border in mm.
    double pen = 0.0;
    const QImage* image = nullptr;
    bool centre = true;
    bool keepAspect = true;
    bool stretch = true;
};

/// A bookmark of the report's outline: a group value that starts on its page.
struct OutlineEntry {
    /// Depth in the outline: 0 for the outermost group that feeds it, 1 for one inside it.
    int level = 0;
    QString text;
    /// Where the group starts, hmm from the paper's top.
    HundredthsOfMm y = 0;
    bool operator==(const OutlineEntry&) const = default;
};

/// One page. Bands are stored as placements of shared stamps plus the texts that vary, so a
/// page of seventy ruled rows takes a few kilobytes.
class Page {
public:
    /// The text of one slot: a range of the page's UTF-8 text and, for fit boxes and for numbers
    /// wider than their fixed box, its width (such a text is never cut).
    struct SlotText {
        std::uint32_t offset = 0;
        std::uint16_t length = 0;
        /// Width of a fit box in hmm; designedWidth keeps the stamp's box.
        std::uint16_t width = designedWidth;
        static constexpr std::uint16_t designedWidth = 0xFFFF;
    };
    struct Placement {
        std::uint32_t stamp = 0;
        HundredthsOfMm y = 0;
        std::uint32_t firstSlot = 0;
    };

    Page() = default;
    Page(std::shared_ptr<const StampTable> stamps, QSizeF paperMm, int number);

    /// The number printed on the page (a group may restart it).
    int number() const { return m_number; }
    QSizeF paperMm() const { return m_paperMm; }
    const StampTable& stamps() const { return *m_stamps; }
    const std::shared_ptr<const StampTable>& sharedStamps() const { return m_stamps; }
    bool isEmpty() const { return m_placements.empty(); }

    /// Places a stamp at y (hmm from the paper's top); then call addSlot once per slot.
    void place(std::uint32_t stamp, HundredthsOfMm y);
    /// The text of the next slot of the last placement; width for fit boxes only.
    void addSlot(QStringView text, std::uint16_t width = SlotText::designedWidth);
    /// Marks a group value that starts on this page, in the report's outline.
    void addOutlineEntry(OutlineEntry entry) { m_outline.push_back(std::move(entry)); }
    /// The outline entries of the groups that start on this page, in print order.
    const std::vector<OutlineEntry>& outline() const { return m_outline; }
    /// Releases spare capacity once the page is complete.
    void squeeze();

    /// Every drawing in order.
    void forEachItem(const std::function<void(const PageItem&)>& visit) const;
    std::vector<PageItem> items() const;

    /// Bytes this page holds of its own (stamps are shared and not counted).
    std::size_t memoryUsage() const;

    const std::vector<Placement>& placements() const { return m_placements; }
    const std::vector<SlotText>& slots() const { return m_slots; }
    const QByteArray& text() const { return m_text; }
    /// Rebuilds a page from stored parts (the archive reader).
    static Page fromParts(std::shared_ptr<const StampTable> stamps, QSizeF paperMm, int number,
                          std::vector<Placement> placements, std::vector<SlotText> slots,
                          QByteArray text);

    /// Identical drawings, numbers and sizes (stamps compared by what they draw); the outline is
    /// not compared.
    friend bool samePages(const Page& a, const Page& b);

private:
    std::shared_ptr<const StampTable> m_stamps;
    QSizeF m_paperMm;
    int m_number = 0;
    std::vector<Placement> m_placements;
    std::vector<SlotText> m_slots;
    QByteArray m_text;
    std::vector<OutlineEntry> m_outline;
};

bool samePages(const Page& a, const Page& b);

/// Whether a text `width` wide, placed in `box` by the item's alignment, reaches out of the
/// item's room; `box` and `width` are in units of `unitsPerMm` to the millimetre.
bool reachesOutOfRoom(const PageItem& item, const QRectF& box, double width, double unitsPerMm);

/// The rectangle (mm) a text that reaches out of its room is clipped to: the room's width, with
/// space above and below the box for ascenders and descenders.
QRectF roomClipRect(const PageItem& item);

} // namespace korva
