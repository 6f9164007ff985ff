// The report's rows as an Excel workbook, written by libxlsxwriter.
#pragma once

#include "TableLayout.h"

#include <QString>

#include <cstdint>

namespace korva {

class DataPipeline;

/// Writes `fileName` with three sheets: the rows sheet (typed cells, the header row frozen,
/// auto-filter on, columns fitted to their texts), the totals sheet (one row per group total,
/// innermost first as a report prints its footers, then the grand total; counts and sums are
/// formulas over the rows sheet, stored with their values), and the extra sheet from `extra`
/// when the layout names one and `extra` is given. Rows stream to the file in libxlsxwriter's
/// constant-memory mode; the file appears only when complete. Returns the rows written. Throws
/// ReportError for a missing column, more rows than a sheet holds, or a file that cannot be
/// written.
std::int64_t writeXlsx(const TableLayout& layout, DataPipeline& rows, DataPipeline* extra,
                       const QString& fileName);

} // namespace korva
