// A small report for the viewer's tests and benchmarks: pieces in lots, about seventy a page.
#pragma once

#include "platform/reporting/engine/DataPipeline.h"
#include "platform/reporting/engine/MemoryPipeline.h"
#include "platform/reporting/engine/ReportInstance.h"

#include <QString>

#include <memory>

namespace korva::test {

/// The template of the pieces report (fixtures/pieces.json beside this file).
QString piecesTemplate();

/// The rows of the pieces report made as they are read, without end until end() is called, so
/// that a test stops a preview or a print while its pages are made however fast the machine
/// makes them. A bound far past any test's wait ends them too: a test whose stop never comes
/// fails instead of hanging.
class EndlessPieces : public DataPipeline {
public:
    /// The row read now is the last.
    void end() { m_ended = true; }

    bool first() override;
    bool next() override;
    int columnIndex(const QString& name) const override;
    ReportValue value(int column) const override;

private:
    int m_row = 0;
    bool m_ended = false;
};

/// The pieces report over `rows` rows (LOTE, ITEM, PESO; a new lot every 100 rows), ready to
/// generate. Counts how often the report's before-print event ran.
class PiecesReport {
public:
    explicit PiecesReport(int rows);
    /// The same report over rows the caller keeps.
    explicit PiecesReport(DataPipeline& rows);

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
