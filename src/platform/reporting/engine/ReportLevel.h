// One report being printed (the main report or a sub-report's child): its bands laid out, the
// columns it reads, its totals and its groups.
#pragma once

#include "BandLayout.h"
#include "GroupTracker.h"
#include "ReportInstance.h"
#include "Totals.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace korva {

class DataPipeline;

class ReportLevel {
public:
    /// xOrigin: the page x (hmm) of the report's band left edge; width: the bands' width.
    ReportLevel(ReportInstance& report, HundredthsOfMm xOrigin, HundredthsOfMm width);

    ReportInstance& report() const { return *m_report; }
    /// The report's pipeline; throws ReportError when none is bound.
    DataPipeline& pipeline() const;
    /// Finds the pipeline's columns for everything the report reads; throws ReportError naming
    /// the first column the pipeline lacks. Call after the pipeline has rows.
    void bindColumns();
    /// Reads the current row of the pipeline into values.
    void readRow(std::vector<ReportValue>& values) const;
    std::size_t columnCount() const { return static_cast<std::size_t>(m_columnNames.size()); }

    BandLayout* pageHeader() const { return m_pageHeader.get(); }
    BandLayout* title() const { return m_title.get(); }
    BandLayout* detail() const { return m_detail.get(); }
    BandLayout* summary() const { return m_summary.get(); }
    BandLayout* pageFooter() const { return m_pageFooter.get(); }
    BandLayout& groupHeader(int level) const {
        return *m_groupHeaders[static_cast<std::size_t>(level)];
    }
    BandLayout& groupFooter(int level) const {
        return *m_groupFooters[static_cast<std::size_t>(level)];
    }
    const GroupDesign& group(int level) const {
        return m_report->design().groups[static_cast<std::size_t>(level)];
    }

    /// The row-value index of the column a group's outline entries show; -1 when the group feeds
    /// no outline.
    int outlineColumn(int level) const { return m_outlineColumns[static_cast<std::size_t>(level)]; }
    /// How deep a group's entries sit in the outline: the count of outer groups that feed it.
    int outlineDepth(int level) const;

    Totals& totals() { return m_totals; }
    const Totals& totals() const { return m_totals; }
    const GroupTracker& groups() const { return m_groups; }

private:
    int columnSlot(const QString& name, const QString& reader);
    std::unique_ptr<BandLayout> layout(ReportBand* band, HundredthsOfMm xOrigin,
                                       HundredthsOfMm width);

    ReportInstance* m_report;
    QStringList m_columnNames;
    QStringList m_columnReaders;
    std::vector<int> m_pipelineColumns;
    Totals m_totals;
    GroupTracker m_groups;
    std::vector<int> m_outlineColumns;
    std::unique_ptr<BandLayout> m_pageHeader;
    std::unique_ptr<BandLayout> m_title;
    std::vector<std::unique_ptr<BandLayout>> m_groupHeaders;
    std::vector<std::unique_ptr<BandLayout>> m_groupFooters;
    std::unique_ptr<BandLayout> m_detail;
    std::unique_ptr<BandLayout> m_summary;
    std::unique_ptr<BandLayout> m_pageFooter;
};

} // namespace korva
