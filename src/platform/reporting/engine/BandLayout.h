// Turns one live band into a stamp and, for each print, the texts of its slots.
#pragma once

#include "ReportInstance.h"
#include "ReportValue.h"
#include "ValueText.h"
#include "platform/core/DateTime.h"
#include "platform/reporting/page/PageModel.h"

#include <vector>

namespace korva {

class TextMeasure;
class Totals;

/// Where a text element's text comes from when the band prints.
struct ElementSource {
    enum class Kind : std::uint8_t { Static, Column, Total, Variable };
    Kind kind = Kind::Static;
    /// Row-value index of a column, or total id.
    int index = -1;
};

/// What the texts of one print read: the row, the totals and the page.
struct PrintContext {
    const std::vector<ReportValue>* row = nullptr;
    const Totals* totals = nullptr;
    int pageNumber = 0;
    DateTime pageTime = 0.0;
    QString pageCaption;
};

class BandLayout {
public:
    /// sources holds one entry per element of the band; xOrigin is the page x of the band's left,
    /// width the band's width.
    BandLayout(ReportBand& band, HundredthsOfMm xOrigin, HundredthsOfMm width,
               std::vector<ElementSource> sources);

    ReportBand& band() const { return *m_band; }
    HundredthsOfMm height() const { return m_height; }
    HundredthsOfMm xOrigin() const { return m_xOrigin; }
    /// The visible sub-report of the band, if any.
    ReportElement* visibleSubReport() const;

    /// The stamp of the band as it stands; rebuilt only after an event changed the band.
    std::uint32_t stamp(StampTable& stamps, TextMeasure& measure);
    /// Places the band's stamp at y and adds the texts of its slots for this print.
    void place(Page& page, HundredthsOfMm y, StampTable& stamps, TextMeasure& measure,
               const PrintContext& context);

private:
    struct Slot {
        const ReportElement* element;
        ElementSource source;
        std::uint16_t font;
        ValueText value;
    };
    void rebuild(StampTable& stamps, TextMeasure& measure);
    QString slotText(const Slot& slot, const PrintContext& context) const;
    /// Whether the slot prints a number this time: a number is never cut.
    bool printsNumber(const Slot& slot, const PrintContext& context) const;

    ReportBand* m_band;
    HundredthsOfMm m_xOrigin;
    HundredthsOfMm m_width;
    HundredthsOfMm m_height;
    std::vector<ElementSource> m_sources;
    std::uint64_t m_builtRevision = ~std::uint64_t{0};
    std::uint32_t m_stamp = 0;
    std::vector<Slot> m_slots;
};

} // namespace korva
