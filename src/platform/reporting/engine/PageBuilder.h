// The page under construction: its geometry, the space left, and where pages go when done.
#pragma once

#include "BandLayout.h"
#include "platform/reporting/page/FontResolver.h"
#include "platform/reporting/page/PageModel.h"
#include "platform/reporting/page/PageSink.h"

#include <memory>
#include <optional>

namespace korva {

class PageBuilder {
public:
    PageBuilder(const ReportSettings& settings, PageSink& sink);

    const std::shared_ptr<StampTable>& stamps() const { return m_stamps; }
    TextMeasure& measure() { return m_measure; }

    bool isOpen() const { return m_page.has_value(); }
    /// Starts a page; footerHeight is the room kept at the bottom for the page footer.
    void open(int number, HundredthsOfMm footerHeight);
    /// Hands the page to the sink.
    void close();
    int pagesEmitted() const { return m_emitted; }
    int number() const { return m_page->number(); }

    /// The top of the body: call once the page header is placed.
    void markBodyTop() { m_bodyTop = m_cursor; }
    HundredthsOfMm cursor() const { return m_cursor; }
    HundredthsOfMm bodyTop() const { return m_bodyTop; }
    HundredthsOfMm bodyBottom() const { return m_bodyBottom; }
    HundredthsOfMm bodyHeight() const { return m_bodyBottom - m_bodyTop; }
    /// True while nothing has been placed in the body of the page.
    bool bodyEmpty() const { return m_cursor == m_bodyTop; }
    bool fits(HundredthsOfMm height) const { return m_cursor + height <= m_bodyBottom; }

    /// Places a band at the cursor and moves the cursor below it.
    void place(BandLayout& band, const PrintContext& context);
    /// Places a band at y without moving the cursor (the page footer).
    void placeAt(BandLayout& band, HundredthsOfMm y, const PrintContext& context);
    /// Copies one placement of a scratch page (laid out from y 0) to y on this page.
    void copy(const Page& from, std::size_t placement, HundredthsOfMm y);
    void setCursor(HundredthsOfMm y) { m_cursor = y; }
    /// Adds an outline entry at the cursor of the open page.
    void addOutlineEntry(int level, const QString& text) {
        m_page->addOutlineEntry({level, text, m_cursor});
    }
    /// The paper's bottom edge less the bottom margin.
    HundredthsOfMm printableBottom() const;

private:
    ReportSettings m_settings;
    PageSink* m_sink;
    std::shared_ptr<StampTable> m_stamps = std::make_shared<StampTable>();
    TextMeasure m_measure;
    std::optional<Page> m_page;
    HundredthsOfMm m_cursor = 0;
    HundredthsOfMm m_bodyTop = 0;
    HundredthsOfMm m_bodyBottom = 0;
    int m_emitted = 0;
};

} // namespace korva
