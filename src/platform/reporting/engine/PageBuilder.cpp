/*
 * Keeps at most one page under construction and a cursor that moves down it as bands are placed.
 * The pages share one stamp table, and close passes each finished page to the sink. Placing,
 * copying and closing need an open page.
 */
#include "PageBuilder.h"

namespace korva {

PageBuilder::PageBuilder(const ReportSettings& settings, PageSink& sink)
    : m_settings(settings)
    , m_sink(&sink) {}

void PageBuilder::open(int number, HundredthsOfMm footerHeight) {
    m_page.emplace(m_stamps, m_settings.paperMm, number);
    m_cursor = toHundredthsOfMm(m_settings.marginTop);
    m_bodyTop = m_cursor;
    // With a printable bottom of 28700 and a footer of 1000, the body ends at 27700.
    m_bodyBottom = printableBottom() - footerHeight;
}

void PageBuilder::close() {
    m_page->squeeze();
    Page page = std::move(*m_page);
    // Reset before the sink is called, so isOpen() is already false while the sink takes the page.
    m_page.reset();
    ++m_emitted;
    m_sink->addPage(std::move(page));
}

void PageBuilder::place(BandLayout& band, const PrintContext& context) {
    band.place(*m_page, m_cursor, *m_stamps, m_measure, context);
    m_cursor += band.height();
}

void PageBuilder::placeAt(BandLayout& band, HundredthsOfMm y, const PrintContext& context) {
    band.place(*m_page, y, *m_stamps, m_measure, context);
}

void PageBuilder::copy(const Page& from, std::size_t placement, HundredthsOfMm y) {
    const Page::Placement& source = from.placements()[placement];
    m_page->place(source.stamp, y + source.y);
    const std::uint32_t slots = m_stamps->stamp(source.stamp).slotCount;
    for (std::uint32_t i = 0; i < slots; ++i) {
        // A slot names a byte range of the page's UTF-8 text, so length counts bytes, not
        // characters.
        const Page::SlotText& slot = from.slots()[source.firstSlot + i];
        m_page->addSlot(QString::fromUtf8(from.text().constData() + slot.offset, slot.length),
                        slot.width);
    }
}

HundredthsOfMm PageBuilder::printableBottom() const {
    return toHundredthsOfMm(m_settings.paperMm.height() - m_settings.marginBottom);
}

} // namespace korva
