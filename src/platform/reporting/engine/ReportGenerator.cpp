/*
 * Turns rows into pages as a small state machine: start opens the data and the first page,
 * processRow handles one row with the group footers and headers around it, and finish prints what
 * closes the report. Bands go through printBand, which fires their event, makes room and places
 * them; making room may close the page, open another and reprint group headers. Two row buffers
 * alternate so that a closing group can still show its last row. The context row, the open group
 * count and the next page number are shared state, and must be set before a call that may break
 * the page.
 */
#include "ReportGenerator.h"

#include "DataPipeline.h"
#include "ValueText.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace korva {

ReportGenerator::ReportGenerator(ReportInstance& report, PageSink& sink)
    : m_report(report)
    , m_main(report, toHundredthsOfMm(report.settings().marginLeft),
             toHundredthsOfMm(report.settings().bodyWidth()))
    , m_pages(report.settings(), sink) {}

ReportGenerator::~ReportGenerator() = default;

bool ReportGenerator::step() {
    switch (m_phase) {
    case Phase::Start:
        start();
        break;
    case Phase::Rows:
        processRow();
        break;
    case Phase::Finish:
        finish();
        break;
    case Phase::Done:
        break;
    }
    // The step that reaches Done already returns false, and later calls do nothing.
    return m_phase != Phase::Done;
}

void ReportGenerator::run() {
    while (step()) {
    }
}

void ReportGenerator::start() {
    m_report.fireBeforePrint();
    DataPipeline& data = m_main.pipeline();
    if (!data.first()) {
        if (m_report.settings().noData == NoDataBehaviour::BlankPage) {
            // The footer height is 0 and the page goes straight to PageBuilder, so no band is
            // printed on it.
            m_pages.open(m_nextPageNumber++, 0);
            m_pages.close();
        }
        m_phase = Phase::Done;
        return;
    }
    m_main.bindColumns();
    m_main.readRow(m_rows[m_current]);
    // Set before the page opens, because the page header's texts read the row through context().
    m_contextRow = &m_rows[m_current];
    openPage();
    printBand(m_main.title());
    m_phase = Phase::Rows;
}

void ReportGenerator::processRow() {
    const std::vector<ReportValue>& current = m_rows[m_current];
    const std::vector<ReportValue>& previous = m_rows[1 - m_current];
    const int groupCount = m_main.groups().groupCount();
    // On the first row the other buffer is still empty and must not be compared; level 0 starts
    // every group.
    const int level = m_firstRow ? 0 : m_main.groups().breakLevel(previous, current);

    if (!m_firstRow && level < groupCount) {
        // The closing groups' footers show their last row; the totals restart after them.
        m_contextRow = &previous;
        printFooters(level);
        m_main.totals().resetFrom(level);
        m_contextRow = &current;
        bool newPage = false;
        for (int i = level; i < groupCount; ++i) {
            // A group that restarts page numbers also forces a new page, since a number is only
            // taken when a page opens.
            newPage = newPage || m_main.group(i).newPage || m_main.group(i).resetPageNumber;
            if (m_main.group(i).resetPageNumber)
                m_nextPageNumber = 1;
        }
        if (newPage && !m_pages.bodyEmpty())
            breakPage(-1);
    }
    m_contextRow = &current;
    if (m_firstRow || level < groupCount) {
        keepGroupTogether(level);
        printHeaders(level);
    }
    // Added after the headers and before the detail: the detail's totals include its own row,
    // while headers of a new group print with totals that do not yet count it.
    m_main.totals().accumulate(current);
    printBand(m_main.detail());
    m_firstRow = false;

    // Rows that keepGroupTogether took from the pipeline come first, or they would be lost and the
    // order broken. The new row goes into the other buffer, leaving the row just printed as the
    // previous one.
    if (!m_readAhead.empty()) {
        m_current = 1 - m_current;
        m_rows[m_current] = std::move(m_readAhead.front());
        m_readAhead.pop_front();
    } else if (!m_pipelineDone && m_main.pipeline().next()) {
        m_current = 1 - m_current;
        m_main.readRow(m_rows[m_current]);
    } else {
        m_phase = Phase::Finish;
    }
}

// Picks the outermost starting group that is kept together and adds up heights until that group
// ends, the data ends or the sum exceeds a page body. With a header of 100, details of 100 and a
// footer of 50, four rows need 550: with 400 left on a body of 1000 the page breaks, with 600 left
// it does not.
void ReportGenerator::keepGroupTogether(int fromLevel) {
    const int groupCount = m_main.groups().groupCount();
    int kept = fromLevel;
    while (kept < groupCount && !m_main.group(kept).keepTogether)
        ++kept;
    if (kept == groupCount || m_pages.bodyEmpty())
        return;

    // Read the rest of the group ahead and add up the bands it will print; a group taller than
    // a page is split anyway, so reading stops there.
    HundredthsOfMm height = visibleHeight(m_main.detail());
    for (int level = fromLevel; level < groupCount; ++level)
        height += visibleHeight(&m_main.groupHeader(level));
    const std::vector<ReportValue>* previous = &m_rows[m_current];
    for (std::size_t i = 0; height <= m_pages.bodyHeight(); ++i) {
        // Rows left from an earlier look ahead are used again before the pipeline is moved.
        if (i == m_readAhead.size()) {
            if (m_pipelineDone || !m_main.pipeline().next()) {
                m_pipelineDone = true;
                break;
            }
            // Appending to a deque leaves references to its elements valid, so previous may keep
            // pointing at a row in it.
            m_readAhead.emplace_back();
            m_main.readRow(m_readAhead.back());
        }
        const std::vector<ReportValue>& next = m_readAhead[i];
        const int level = m_main.groups().breakLevel(*previous, next);
        // A break at the kept level or outside it ends the group; a deeper break only adds the
        // footers and headers of the inner groups.
        if (level <= kept)
            break;
        for (int inner = level; inner < groupCount; ++inner)
            height += visibleHeight(&m_main.groupFooter(inner)) +
                      visibleHeight(&m_main.groupHeader(inner));
        height += visibleHeight(m_main.detail());
        previous = &next;
    }
    for (int level = kept; level < groupCount; ++level)
        height += visibleHeight(&m_main.groupFooter(level));
    if (!m_pages.fits(height) && height <= m_pages.bodyHeight())
        breakPage(-1);
}

void ReportGenerator::finish() {
    // The last processRow did not switch buffers, so m_current still names the last row.
    m_contextRow = &m_rows[m_current];
    printFooters(0);
    printBand(m_main.summary());
    closePage();
    m_phase = Phase::Done;
}

PrintContext ReportGenerator::context() const {
    PrintContext result;
    result.row = m_contextRow;
    result.totals = &m_main.totals();
    result.pageNumber = m_pages.isOpen() ? m_pages.number() : 0;
    result.pageTime = m_pageTime;
    result.pageCaption = m_report.settings().pageCaption;
    return result;
}

HundredthsOfMm ReportGenerator::visibleHeight(BandLayout* band) const {
    return band && band->band().isVisible() ? band->height() : 0;
}

void ReportGenerator::openPage() {
    // Taken once per page, so the page's header, body and footer print the same time.
    m_pageTime = now();
    m_pages.open(m_nextPageNumber++, visibleHeight(m_main.pageFooter()));
    if (BandLayout* header = m_main.pageHeader()) {
        header->band().fireBeforePrint();
        if (header->band().isVisible())
            m_pages.place(*header, context());
    }
    m_pages.markBodyTop();
}

void ReportGenerator::closePage() {
    if (BandLayout* footer = m_main.pageFooter()) {
        footer->band().fireBeforePrint();
        if (footer->band().isVisible())
            m_pages.placeAt(*footer, m_pages.printableBottom() - footer->height(), context());
    }
    m_pages.close();
}

void ReportGenerator::breakPage(int footerLevel) {
    closePage();
    openPage();
    reprintHeaders(footerLevel);
}

void ReportGenerator::ensureRoom(HundredthsOfMm height, int footerLevel) {
    // While headers are being reprinted the page is as empty as it gets: place, do not break.
    if (m_reprinting || m_pages.fits(height) || m_pages.bodyEmpty())
        return;
    breakPage(footerLevel);
}

void ReportGenerator::reprintHeaders(int footerLevel) {
    m_reprinting = true;
    // Only groups counted in m_openGroups are considered. The footer's own group is included even
    // when it is not set to reprint, so the footer does not stand without its header.
    for (int level = 0; level < m_openGroups; ++level) {
        if (m_main.group(level).reprintHeader || level == footerLevel)
            printBand(&m_main.groupHeader(level));
    }
    m_reprinting = false;
}

void ReportGenerator::printHeaders(int fromLevel) {
    // The groups from fromLevel on are not open yet, so a break here reprints only the outer
    // headers. Each group counts as open once its header is printed, and a break before the next
    // header can then repeat it.
    m_openGroups = fromLevel;
    // New headers keep company with the first row of their groups.
    HundredthsOfMm needed = visibleHeight(m_main.detail());
    for (int level = fromLevel; level < m_main.groups().groupCount(); ++level)
        needed += visibleHeight(&m_main.groupHeader(level));
    if (!m_pages.fits(needed) && !m_pages.bodyEmpty())
        breakPage(-1);
    for (int level = fromLevel; level < m_main.groups().groupCount(); ++level) {
        printBand(&m_main.groupHeader(level), -1, level);
        m_openGroups = level + 1;
    }
}

void ReportGenerator::printFooters(int downToLevel) {
    for (int level = m_main.groups().groupCount() - 1; level >= downToLevel; --level) {
        // The group stays open while its footer prints, so a break can bring its header along.
        // With three groups and a break at level 1, level 2 closes first and then level 1, leaving
        // one group open.
        m_openGroups = level + 1;
        printBand(&m_main.groupFooter(level), level);
        m_openGroups = level;
    }
}

void ReportGenerator::printBand(BandLayout* band, int footerLevel, int startedGroup) {
    if (!band)
        return;
    band->band().fireBeforePrint();
    if (!band->band().isVisible() || band->band().elements().empty()) {
        // A hidden header still starts its group: the group's first band follows at the cursor.
        markGroupStart(startedGroup);
        return;
    }
    if (ReportElement* subReport = band->visibleSubReport()) {
        printWithSubReport(*band, *subReport, footerLevel, startedGroup);
        return;
    }
    // Room is made before the group start is marked, so the outline entry points to the page and
    // height where the header really prints.
    ensureRoom(band->height(), footerLevel);
    markGroupStart(startedGroup);
    m_pages.place(*band, context());
}

void ReportGenerator::markGroupStart(int level) {
    if (level < 0 || m_main.outlineColumn(level) < 0)
        return;
    const OutlineDesign& outline = *m_main.group(level).outline;
    const QString value = valueText(
        (*m_contextRow)[static_cast<std::size_t>(m_main.outlineColumn(level))], outline.text);
    // Caption "Region" and value "North" give "Region North"; if either is empty, no space is
    // added.
    const QString separator = outline.caption.isEmpty() || value.isEmpty() ? QString() : u" "_s;
    m_pages.addOutlineEntry(m_main.outlineDepth(level), outline.caption + separator + value);
}

// Lays the child out on a scratch page first to learn its band heights, then places the parent
// band and copies the child's bands one by one, breaking pages between them. The scratch page uses
// the same stamp table, so its stamp ids stay valid on the real page.
void ReportGenerator::printWithSubReport(BandLayout& band, ReportElement& subReport,
                                         int footerLevel, int startedGroup) {
    Page scratch(m_pages.stamps(), m_report.settings().paperMm, m_pages.number());
    auto& child = m_children[&subReport];
    if (!child) {
        const QRectF& box = subReport.design().box;
        child = std::make_shared<ReportLevel>(*subReport.subReport(),
                                              band.xOrigin() + toHundredthsOfMm(box.left()),
                                              toHundredthsOfMm(box.width()));
    }
    const std::vector<HundredthsOfMm> heights = renderChild(subReport, scratch);
    HundredthsOfMm childHeight = 0;
    for (HundredthsOfMm height : heights)
        childHeight += height;

    const HundredthsOfMm top = toHundredthsOfMm(subReport.design().box.top());
    // The band's space below the sub-report box: a band of 500 with a box at 100 and 300 high
    // leaves 100, kept below the child however tall it grows.
    const HundredthsOfMm tail =
        std::max(0, band.height() - top - toHundredthsOfMm(subReport.design().box.height()));
    // When the whole does not fit, only the parent band itself must; the child may run on over the
    // following pages.
    if (!m_pages.fits(std::max(band.height(), top + childHeight + tail)))
        ensureRoom(band.height(), footerLevel);
    const HundredthsOfMm bandTop = m_pages.cursor();
    markGroupStart(startedGroup);
    m_pages.place(band, context());

    HundredthsOfMm y = bandTop + top;
    bool moved = false;
    // Kept together: a child that fits on one page starts on the next rather than split.
    if (subReport.design().keepTogether && !m_reprinting &&
        y + childHeight > m_pages.bodyBottom() && childHeight <= m_pages.bodyHeight()) {
        breakPage(footerLevel);
        y = m_pages.cursor();
        moved = true;
    }
    for (std::size_t i = 0; i < heights.size(); ++i) {
        // A child band already at the top of the body is placed even if it is too tall, since a
        // break would gain nothing.
        if (!m_reprinting && y + heights[i] > m_pages.bodyBottom() && y > m_pages.bodyTop()) {
            breakPage(footerLevel);
            y = m_pages.cursor();
            moved = true;
        }
        // Index i serves both lists because renderChild records one height for each band it
        // places. Copying does not move the cursor, so y keeps the position until the end.
        m_pages.copy(scratch, i, y);
        y += heights[i];
    }
    // After a break bandTop belongs to an earlier page, so only y counts. Otherwise the cursor
    // goes at least to the band's own bottom, even under a short child.
    m_pages.setCursor(moved ? y + tail : std::max(y + tail, bandTop + band.height()));
}

std::vector<HundredthsOfMm> ReportGenerator::renderChild(ReportElement& subReport, Page& scratch) {
    ReportInstance& report = *subReport.subReport();
    ReportLevel& level = *m_children[&subReport];
    report.fireBeforePrint();
    // The child's level is reused each time the parent band prints, so totals from the previous
    // print must go.
    level.totals().resetAll();

    std::vector<HundredthsOfMm> heights;
    std::vector<ReportValue> row;
    PrintContext print = context();
    print.row = nullptr;
    print.totals = &level.totals();
    auto lay = [&](BandLayout* band) {
        if (!band)
            return;
        band->band().fireBeforePrint();
        if (!band->band().isVisible())
            return;
        // Every band is laid at y 0, which lets copy put it at any height. Hidden bands add
        // neither a placement nor a height.
        band->place(scratch, 0, *m_pages.stamps(), m_pages.measure(), print);
        heights.push_back(band->height());
    };

    lay(level.title());
    DataPipeline& data = level.pipeline();
    if (data.first()) {
        level.bindColumns();
        do {
            level.readRow(row);
            print.row = &row;
            level.totals().accumulate(row);
            lay(level.detail());
        } while (data.next());
    }
    // The summary sees the last row read, or no row when the child has no data; the title is
    // always laid out without a row.
    lay(level.summary());
    return heights;
}

} // namespace korva
