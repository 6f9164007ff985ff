/*
 * Prepares one report for printing by turning column names into small slot numbers. Construction
 * collects the columns that groups, outlines, data texts and totals read, and lays out the bands
 * with sources that refer to those slots. After that, bindColumns() maps the slots to the
 * pipeline's column indexes, and readRow() fills a row vector in slot order. Totals, groups and
 * outline entries can then index the same vector, provided bindColumns() has run before the first
 * readRow().
 */
#include "ReportLevel.h"

#include "DataPipeline.h"
#include "platform/reporting/template/ReportError.h"

using namespace Qt::StringLiterals;

namespace korva {

namespace {

// The position in the design's group list is the level, 0 being the outermost. An unknown name
// gives -1, the same value that a total without a reset group gets.
int groupLevel(const ReportDesign& design, const QString& name) {
    for (std::size_t i = 0; i < design.groups.size(); ++i) {
        if (design.groups[i].name == name)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

ReportLevel::ReportLevel(ReportInstance& report, HundredthsOfMm xOrigin, HundredthsOfMm width)
    : m_report(&report)
    , m_groups([&] {
        std::vector<int> columns;
        for (const GroupDesign& group : report.design().groups)
            columns.push_back(columnSlot(group.column, u"group \"%1\""_s.arg(group.name)));
        return columns;
    }()) {
    for (const GroupDesign& group : report.design().groups) {
        // Adds an entry for groups without an outline too, so that the vector can be indexed by
        // level.
        m_outlineColumns.push_back(
            group.outline
                ? columnSlot(group.outline->column, u"outline of group \"%1\""_s.arg(group.name))
                : -1);
    }
    m_pageHeader = layout(report.pageHeader(), xOrigin, width);
    m_title = layout(report.title(), xOrigin, width);
    for (int level = 0; level < report.groupCount(); ++level) {
        m_groupHeaders.push_back(layout(&report.groupHeader(level), xOrigin, width));
        m_groupFooters.push_back(layout(&report.groupFooter(level), xOrigin, width));
    }
    m_detail = layout(report.detail(), xOrigin, width);
    m_summary = layout(report.summary(), xOrigin, width);
    m_pageFooter = layout(report.pageFooter(), xOrigin, width);
}

std::unique_ptr<BandLayout> ReportLevel::layout(ReportBand* band, HundredthsOfMm xOrigin,
                                                HundredthsOfMm width) {
    // A band the design leaves out stays null, and so does its layout.
    if (!band)
        return nullptr;
    std::vector<ElementSource> sources;
    for (const auto& element : band->elements()) {
        const ElementDesign& design = element->design();
        ElementSource source;
        const QString reader = u"element \"%1\" of band \"%2\""_s.arg(design.name, band->name());
        switch (design.kind) {
        case ElementKind::DataText:
            source = {ElementSource::Kind::Column, columnSlot(design.column, reader)};
            break;
        case ElementKind::Total:
            // The total is registered while its band is laid out, and the id that add() returns
            // becomes the element's source.
            source = {ElementSource::Kind::Total,
                      m_totals.add(design.totalKind, columnSlot(design.column, reader),
                                   design.resetGroup.isEmpty()
                                       ? -1
                                       : groupLevel(m_report->design(), design.resetGroup))};
            break;
        case ElementKind::SystemVariable:
            source.kind = ElementSource::Kind::Variable;
            break;
        // Other kinds keep a default source, which is still pushed, so sources has one entry per
        // element in the same order.
        default:
            break;
        }
        sources.push_back(source);
    }
    return std::make_unique<BandLayout>(*band, xOrigin, width, std::move(sources));
}

// With outlines on levels 0 and 2 but not on 1, level 2 has depth 1 and level 3 has depth 2.
int ReportLevel::outlineDepth(int level) const {
    int depth = 0;
    for (int outer = 0; outer < level; ++outer)
        depth += outlineColumn(outer) >= 0 ? 1 : 0;
    return depth;
}

// Returns the slot of a column, adding it on first use. Names match without regard to case: groups
// on Region and City take slots 0 and 1, and a detail text on "region" gets 0 again. The reader is
// stored just for the first use, so a missing column is reported under the first object that asked
// for it.
int ReportLevel::columnSlot(const QString& name, const QString& reader) {
    for (qsizetype i = 0; i < m_columnNames.size(); ++i) {
        if (m_columnNames.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    m_columnNames.append(name);
    m_columnReaders.append(reader);
    return static_cast<int>(m_columnNames.size() - 1);
}

DataPipeline& ReportLevel::pipeline() const {
    DataPipeline* pipeline = m_report->pipeline();
    if (!pipeline)
        throw ReportError(
            u"The report \"%1\" has no data: bind its pipeline \"%2\" before printing."_s.arg(
                m_report->name(), m_report->design().pipeline));
    return *pipeline;
}

void ReportLevel::bindColumns() {
    DataPipeline& data = pipeline();
    // Cleared first so that binding again replaces the earlier mapping instead of extending it.
    m_pipelineColumns.clear();
    for (qsizetype i = 0; i < m_columnNames.size(); ++i) {
        const int index = data.columnIndex(m_columnNames.at(i));
        if (index < 0)
            throw ReportError(
                u"The %1 of report \"%2\" reads the column \"%3\", which the pipeline "
                "\"%4\" does not have."_s.arg(m_columnReaders.at(i), m_report->name(),
                                              m_columnNames.at(i), m_report->design().pipeline));
        // Pushed in slot order, so position i belongs to slot i. If slots 0 and 1 are found at
        // pipeline columns 4 and 1, this holds 4, 1 and readRow() puts column 4 into values[0].
        m_pipelineColumns.push_back(index);
    }
}

void ReportLevel::readRow(std::vector<ReportValue>& values) const {
    // Needs a bound pipeline, which an earlier bindColumns() has checked. The vector is resized to
    // the slots, so a caller can reuse one for many rows.
    const DataPipeline& data = *m_report->pipeline();
    values.resize(m_pipelineColumns.size());
    for (std::size_t i = 0; i < m_pipelineColumns.size(); ++i)
        values[i] = data.value(m_pipelineColumns[i]);
}

} // namespace korva
