// The shared, append-only store of band drawings that pages refer to.
#pragma once

#include "HundredthsOfMm.h"
#include "platform/reporting/template/TemplateModel.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QString>

#include <cstdint>
#include <deque>
#include <vector>

namespace korva {

/// One drawing of a stamp. Text of kind Slot comes from the placement that uses the stamp.
struct StampItem {
    enum class Kind : std::uint8_t { Rect, Line, Image, Text, Slot };
    Kind kind = Kind::Text;
    TextAlign align = TextAlign::Left;
    /// Text confined to its room (fixed boxes); fit boxes never clip.
    bool clip = false;
    /// A slot whose box takes the width of its text, anchored at the edge its alignment names.
    bool fit = false;
    /// Image placement.
    bool centre = true;
    bool keepAspect = true;
    bool stretch = true;
    std::uint16_t font = 0;
    /// Box relative to the band's top; x from the page's left edge. A line runs along its top
    /// (height 0) or its left edge (width 0).
    HundredthsOfMm x = 0;
    HundredthsOfMm y = 0;
    HundredthsOfMm width = 0;
    HundredthsOfMm height = 0;
    /// Pen width of a line or border.
    HundredthsOfMm pen = 0;
    /// The room of a clipped text, from the page's left edge: its box and the free space of its
    /// band on the side(s) its alignment grows toward. What reaches beyond it is cut.
    HundredthsOfMm roomLeft = 0;
    HundredthsOfMm roomRight = 0;
    /// Invalid colours mean none.
    QColor fill;
    QColor stroke;
    std::uint32_t image = 0;
    QString text;
};

/// The fixed drawing of one band as printed: shapes, lines and images beneath, then texts in the
/// template's order, with slots for the texts that change from row to row.
struct Stamp {
    std::vector<StampItem> items;
    std::uint32_t slotCount = 0;
};

/// Fonts, images and stamps of one generated report. Indices and references never change once
/// given.
class StampTable {
public:
    std::uint16_t fontId(const FontDescription& font);
    std::uint32_t imageId(const QImage& image);
    std::uint32_t addStamp(Stamp stamp);

    const FontDescription& font(std::uint16_t id) const { return m_fonts[id]; }
    const QImage& image(std::uint32_t id) const { return m_images[id]; }
    const Stamp& stamp(std::uint32_t id) const { return m_stamps[id]; }
    std::size_t fontCount() const { return m_fonts.size(); }
    std::size_t imageCount() const { return m_images.size(); }
    std::size_t stampCount() const { return m_stamps.size(); }

private:
    // Deques keep references valid while the table grows during generation.
    std::deque<FontDescription> m_fonts;
    std::deque<QImage> m_images;
    QHash<qint64, std::uint32_t> m_imageIds;
    std::deque<Stamp> m_stamps;
};

} // namespace korva
