// The report's rows to a spreadsheet or CSV file, by the file's extension.
#pragma once

#include "TableLayout.h"

#include <QString>

#include <cstdint>

namespace korva {

class DataPipeline;

/// "XLSX" for a .xlsx file, "CSV" for .csv (any letter case); empty for anything else.
QString tableKindForFile(const QString& fileName);

/// Writes the rows (and the extra sheet's rows, for a workbook) to `fileName` as its extension
/// asks; CSV holds the rows sheet alone, in the module's number and date formats. Returns the
/// rows written; throws ReportError (an unknown extension among them).
std::int64_t exportTable(const TableLayout& layout, DataPipeline& rows, DataPipeline* extra,
                         const QString& fileName);

} // namespace korva
