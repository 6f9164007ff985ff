// The deboning mapping report's rows as a table: the spreadsheet and CSV export.
#pragma once

#include "ChamberDisplay.h"
#include "ReportChoices.h"
#include "platform/reporting/export/TableLayout.h"
#include "platform/reporting/page/RunInfo.h"

#include <QString>

#include <cstdint>

namespace korva {

class MapeamentoDesossaData;

/// One row per piece with the group columns (entry date, quarter kind, OP, slaughter date)
/// repeated on every row, then the detail band's columns under its captions, the chamber by
/// code or description as `display` says; totals per entry date and OP (and per slaughter date
/// in deboning-entry mode, where the report prints them) with the grand total; the legend as a
/// third sheet. Titled as the run's document, its choices as the subject.
TableLayout mapeamentoTableLayout(FilterMode mode, ChamberDisplay display, const RunInfo& run);

/// Writes the rows of the last run (cds_Relatorio, open) to `fileName`, a .xlsx or .csv file,
/// re-opening the legend for a workbook. The cursors of both data sets are left where they
/// were, so a preview generating from them goes on. Returns the rows written. Throws
/// ReportError and DatabaseError.
std::int64_t exportMapeamento(MapeamentoDesossaData& data, const ReportChoices& choices,
                              ChamberDisplay display, const RunInfo& run, const QString& fileName);

} // namespace korva
