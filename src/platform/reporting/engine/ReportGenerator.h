// Builds the pages of a live report in one pass over its rows.
#pragma once

#include "PageBuilder.h"
#include "ReportLevel.h"

#include <QHash>

#include <deque>
#include <memory>
#include <vector>

namespace korva {

class ReportInstance;
class PageSink;

/// Generates pages into a sink, each page as soon as it is complete, so output devices never
/// hold the whole report. Generation advances by steps (the start, one row, the end), so a viewer
/// can build only as many pages as it shows. Events of the report and its bands run inside the
/// steps. Text measurement needs a QGuiApplication.
///
/// Page rules: each page starts with the page header and ends with the page footer at the
/// bottom of the printable area. A band that does not fit moves to the next page, where the
/// headers of the open groups print again (those set to reprint). A footer that moves to a new
/// page brings its own group's header with it, so it never begins a page alone; a group's new
/// headers move to the next page unless the first row fits under them; a group kept together
/// moves whole to the next page when it fits on one. An empty pipeline gives
/// one blank page (no header, no footer) or none, as the report's settings say.
class ReportGenerator {
public:
    ReportGenerator(ReportInstance& report, PageSink& sink);
    ~ReportGenerator();

    /// Runs one step; false once the report is complete (the last page has gone to the sink).
    bool step();
    /// Runs every remaining step.
    void run();
    int pagesEmitted() const { return m_pages.pagesEmitted(); }

private:
    enum class Phase { Start, Rows, Finish, Done };

    void start();
    void processRow();
    void finish();

    void openPage();
    void closePage();
    void breakPage(int footerLevel);
    void ensureRoom(HundredthsOfMm height, int footerLevel);
    void reprintHeaders(int footerLevel);
    void printHeaders(int fromLevel);
    /// Before the headers of a group kept together: moves to a new page when the group does
    /// not fit in the space left but fits on a page (its rows are read ahead to measure it).
    void keepGroupTogether(int fromLevel);
    void printFooters(int downToLevel);
    /// Fires the band's event and prints it if visible. footerLevel is the group level of a
    /// footer (its header comes along on a new page), -1 otherwise; startedGroup the level of a
    /// header that starts a new group value (its outline entry goes where the header prints), -1
    /// otherwise.
    void printBand(BandLayout* band, int footerLevel = -1, int startedGroup = -1);
    void printWithSubReport(BandLayout& band, ReportElement& subReport, int footerLevel,
                            int startedGroup);
    /// Adds the outline entry of a group whose new value starts at the cursor, if it has one.
    void markGroupStart(int level);
    /// Lays a sub-report's child out on a scratch page; returns the height of each band.
    std::vector<HundredthsOfMm> renderChild(ReportElement& subReport, Page& scratch);
    PrintContext context() const;
    HundredthsOfMm visibleHeight(BandLayout* band) const;

    ReportInstance& m_report;
    ReportLevel m_main;
    PageBuilder m_pages;
    QHash<const ReportElement*, std::shared_ptr<ReportLevel>> m_children;
    Phase m_phase = Phase::Start;
    std::vector<ReportValue> m_rows[2];
    int m_current = 0;
    const std::vector<ReportValue>* m_contextRow = nullptr;
    bool m_firstRow = true;
    int m_openGroups = 0;
    int m_nextPageNumber = 1;
    DateTime m_pageTime = 0.0;
    bool m_reprinting = false;
    /// Rows read ahead to measure a group kept together, and whether the pipeline is spent.
    std::deque<std::vector<ReportValue>> m_readAhead;
    bool m_pipelineDone = false;
};

} // namespace korva
