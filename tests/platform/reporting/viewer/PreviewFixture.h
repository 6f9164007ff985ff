// A small report for the viewer's tests and benchmarks: pieces in lots, about seventy a page.
#pragma once

#include "platform/reporting/engine/MemoryPipeline.h"
#include "platform/reporting/engine/ReportInstance.h"

#include <QString>

#include <memory>

namespace korva::test {

/// The template of the pieces report (fixtures/pieces.json beside this file).
QString piecesTemplate();

/// The pieces report over `rows` rows (LOTE, ITEM, PESO; a new lot every 100 rows), ready to
/// generate. Counts how often the report's before-print event ran.
class PiecesReport {
public:
    explicit PiecesReport(int rows);

    ReportInstance& report() { return *m_report; }
    MemoryPipeline& pipeline() { return m_rows; }
    /// Times generation started (the report's before-print event).
    int generations() const { return m_generations; }

private:
    MemoryPipeline m_rows;
    std::unique_ptr<ReportInstance> m_report;
    int m_generations = 0;
};

} // namespace korva::test
